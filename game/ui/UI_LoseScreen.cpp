/*
 * Fills the lose screen each time it is enabled, from the live boss's health if there is one and
 * otherwise from the level progress GameUI holds, then lets one tap restart the level.
 */
#include "game/ui/UI_LoseScreen.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/ui/GameUI.h"

void UI_LoseScreen::OnEnable() {
    _pressed = false;
    const GameUI* ui = GameUI::Instance();
    const UI_GameScreen* game = ui ? ui->_gameScreen.Get() : nullptr;
    const Character* boss = game ? game->boss() : nullptr;
    // A dead boss, or one without data, falls through to the path progress below.
    const CharacterData* bossData = boss && !boss->isDead ? boss->characterData() : nullptr;
    if (bossData) {
        // The small subtraction in the rounding keeps float noise from adding a percent: 7.00001
        // stays 7, while 0.4 still becomes 1.
        const float left = Mathf::Clamp01(bossData->HealthFraction());
        // rounded up: a boss with a sliver of health left is not at 0 %
        const int percent = static_cast<int>(std::ceil(left * 100.0f - 1e-3f));
        if (Text* t = progressText.Get())
            t->text = Format(bossLeftFormat, game->BossNameOf(boss->gameObject()->name), percent);
        if (Image* fill = progressFill.Get()) fill->SetFillAmount(left);
        return;
    }
    // Reads 0 without a GameUI. The small addition below lifts a product like 28.99995 to 29
    // before the cast drops the fraction.
    const float progress = ui ? ui->levelProgress() : 0.0f;
    // rounded down: 99.6 % of the way is not the whole way
    const int percent = static_cast<int>(progress * 100.0f + 1e-4f);
    if (Text* t = progressText.Get()) t->text = Format("{0}% OF THE WAY", percent);
    if (Image* fill = progressFill.Get()) fill->SetFillAmount(progress);
}

void UI_LoseScreen::OnRestartLevel() {
    if (_pressed) return;
    // Stays set until OnEnable clears it, even when no GameCore was there to act.
    _pressed = true;
    if (GameCore* core = GameCore::Instance()) core->RestartLevel();
}

FW_REFLECT(UI_LoseScreen) {
    type.Field("progressText", &UI_LoseScreen::progressText)
        .Field("progressFill", &UI_LoseScreen::progressFill)
        .Field("bossLeftFormat", &UI_LoseScreen::bossLeftFormat)
        .Method("OnRestartLevel", &UI_LoseScreen::OnRestartLevel);
}
