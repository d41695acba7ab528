/*
 * Backs the screen panels: the start, win and lose handlers pass a press to GameCore, while the
 * money, level and transition panels turn what they are given into values kept in their own
 * fields. GameCore and GameData are looked up at each call, and a missing one is tolerated: the
 * press does nothing and the money reads 0.
 */
#include "game/ui/UI_Screens.h"

#include "engine/data/Reflect.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"

void UI_StartSceen::OnStartLevel() {
    if (GameCore* core = GameCore::Instance()) core->StartLevel();
}

void UI_WinScreen::OnNextLevel() {
    if (GameCore* core = GameCore::Instance()) core->NextLevel();
}

void UI_LoseScreen::OnRestartLevel() {
    if (GameCore* core = GameCore::Instance()) core->RestartLevel();
}

void UI_MoneyScreen::UpdateMoneyBar() {
    GameData* data = GameData::Instance();
    moneyText = std::to_string(data ? data->Money() : 0);
}

void UI_GameScreen::SetLevelNumber(int number) { levelNumberText = Format("LEVEL {0}", number); }

void UI_TransitionScreen::EnableTransition(bool enable, float delay) {
    // Two running animations would both write _alpha, so the earlier one is stopped first.
    StopAllCoroutines();
    if (isActiveAndEnabled()) StartCoroutine(TransitionAnimation(enable, delay));
}

Coroutine UI_TransitionScreen::TransitionAnimation(bool enable, float delay) {
    float t = 0.0f;
    const float endAlpha = enable ? 0.0f : 1.0f;
    const float duration = enable ? durationOn : durationOff;
    _alpha = enable ? 1.0f : 0.0f;
    co_await WaitForSeconds(delay);
    while (t <= duration) {
        // A zero duration still enters the loop once, with t at 0; the ratio is then taken as 1,
        // which gives endAlpha without dividing by zero.
        _alpha = 1.0f + (endAlpha - 1.0f) * (duration > 0.0f ? t / duration : 1.0f);
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // Frame times rarely add up to duration exactly, so the end value is set here.
    _alpha = endAlpha;
}

FW_REFLECT(UI_StartSceen) { type.Method("OnStartLevel", &UI_StartSceen::OnStartLevel); }
FW_REFLECT(UI_WinScreen) { type.Method("OnNextLevel", &UI_WinScreen::OnNextLevel); }
FW_REFLECT(UI_LoseScreen) { type.Method("OnRestartLevel", &UI_LoseScreen::OnRestartLevel); }
FW_REFLECT(UI_MoneyScreen) { type.Method("UpdateMoneyBar", &UI_MoneyScreen::UpdateMoneyBar); }
FW_REFLECT(UI_UpgradeScreen) { type.Field("startLevelUpgradePrice", &UI_UpgradeScreen::startLevelUpgradePrice); }
FW_REFLECT(UI_GameScreen) {}
FW_REFLECT(UI_TransitionScreen) {
    type.Field("durationOn", &UI_TransitionScreen::durationOn).Field("durationOff", &UI_TransitionScreen::durationOff);
}
