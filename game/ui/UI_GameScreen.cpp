/*
 * Keeps the level number, the level progress and the boss bar of the game HUD up to date. SetBoss
 * stores the figure and forgets what was shown; after that Refresh, run from LateUpdate, reads
 * health and level from the boss's CharacterData, so a hit need not be reported here. Once the
 * boss is gone, the same polling brings the progress bar back.
 */
#include "game/ui/UI_GameScreen.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"
#include "game/ui/UI_LevelProgressBar.h"

void UI_GameScreen::SetLevelNumber(int number) {
    if (Text* label = levelNumberText.Get()) label->text = Format("LEVEL {0}", number);
}

void UI_GameScreen::UpdateLevelProgress(float value) {
    if (UI_LevelProgressBar* bar = levelProgressBar.Get()) bar->UpdateLevelProgress(value);
}

void UI_GameScreen::SetLevelProgressTarget(bool isBossLevel) {
    if (UI_LevelProgressBar* bar = levelProgressBar.Get()) bar->SetTargetImage(isBossLevel);
}

// "Stone_Golem(Clone)" becomes "STONE GOLEM"; a name with nothing before the bracket gives "BOSS".
// The cast to unsigned char is needed because toupper is undefined for negative values.
std::string UI_GameScreen::BossDisplayName(const std::string& objectName) {
    std::string name;
    for (char c : objectName) {
        if (c == '(') break;  // "(Clone)" and the like
        name += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "BOSS" : name;
}

// The -1 values make Refresh write both texts again, even when the new boss has the same health
// and level as the last one.
void UI_GameScreen::SetBoss(Character* boss) {
    _boss = boss;
    _shownHealth = -1;
    _shownLevel = -1;
    ShowBossBar(boss != nullptr);
    Refresh(true);
}

// The two bars are opposites: showing one hides the other. The activeSelf tests matter because
// Refresh calls this every frame while there is no boss.
void UI_GameScreen::ShowBossBar(bool show) {
    if (GameObject* b = bossBar.Get())
        if (b->activeSelf() != show) b->SetActive(show);
    if (UI_LevelProgressBar* bar = levelProgressBar.Get())
        if (bar->gameObject()->activeSelf() == show) bar->gameObject()->SetActive(!show);
}

void UI_GameScreen::OnEnable() {
    ShowBossBar(_boss.Get() != nullptr);
    Refresh(true);
}

void UI_GameScreen::LateUpdate() { Refresh(false); }

void UI_GameScreen::Refresh(bool instant) {
    Character* boss = _boss.Get();
    if (!boss) {
        ShowBossBar(false);
        return;
    }
    const CharacterData* data = boss->characterData();
    if (!data) return;
    const float fraction = data->HealthFraction();
    if (Image* fill = bossHealthFill.Get()) {
        // eases toward the health: a hit reads as a drop, not a jump
        const float t = instant || bossFillTime <= 0.0f ? 1.0f : 1.0f - std::exp(-Time::deltaTime / bossFillTime);
        fill->SetFillAmount(Mathf::Lerp(fill->fillAmount, fraction, t));
    }
    // Rounded up, so a health of 0.4 would read 1 and not 0 while the boss still has some left.
    const int health = static_cast<int>(std::ceil(data->health()));
    if (health != _shownHealth) {
        _shownHealth = health;
        if (Text* t = bossHealthText.Get()) t->text = std::to_string(health);
    }
    // The name is rebuilt only when the level differs from the one shown, which avoids formatting
    // a string every frame.
    if (data->level != _shownLevel) {
        _shownLevel = data->level;
        if (Text* t = bossNameText.Get())
            t->text = Format("{0}  LVL {1}", BossDisplayName(boss->gameObject()->name), data->level);
    }
}

FW_REFLECT(UI_GameScreen) {
    type.Field("levelNumberText", &UI_GameScreen::levelNumberText)
        .Field("levelProgressBar", &UI_GameScreen::levelProgressBar)
        .Field("bossBar", &UI_GameScreen::bossBar)
        .Field("bossNameText", &UI_GameScreen::bossNameText)
        .Field("bossHealthText", &UI_GameScreen::bossHealthText)
        .Field("bossHealthFill", &UI_GameScreen::bossHealthFill)
        .Field("bossFillTime", &UI_GameScreen::bossFillTime);
}
