/*
 * Runs the win panel from one clock, _elapsed, which restarts at each enable. OnEnable settles
 * what stays fixed for the showing: the hold, the level number and the stars. Update then advances
 * the clock and derives the fade and the coin count from it, reading the coins earned afresh each
 * frame.
 */
#include "game/ui/UI_WinScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"

namespace {
/// Unearned stars: a dark silhouette in the place of the gold.
const Color kUnearnedStar(0.16f, 0.18f, 0.27f, 0.9f);

// A missing link anywhere in the chain gives 0, which StarsFor turns into one star.
float ArcherHealthFraction() {
    const PlayerManager* pm = PlayerManager::Instance();
    const PlayerController* pc = pm ? pm->PlayerController.Get() : nullptr;
    const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
    const CharacterData* data = archer ? archer->characterData() : nullptr;
    return data ? data->HealthFraction() : 0.0f;
}

// Money now less money at the level's start: 150 against 120 gives 30, while 90 against 120 gives
// 0 rather than a negative count.
int CoinsEarned() {
    const GameData* data = GameData::Instance();
    const GameUI* ui = GameUI::Instance();
    if (!data || !ui) return 0;
    const int earned = data->Money() - ui->levelStartMoney();
    return earned > 0 ? earned : 0;
}
}  // namespace

// Tested from the highest threshold down, bounds included: 0.7 gives 3, 0.5 gives 2, 0.2 gives 1.
int UI_WinScreen::StarsFor(float healthFraction) {
    if (healthFraction >= kThreeStarHealth) return 3;
    if (healthFraction >= kTwoStarHealth) return 2;
    return 1;
}

void UI_WinScreen::OnEnable() {
    _pressed = false;
    _elapsed = 0.0f;
    // No count is negative, so -1 makes the ShowCoins(0) below write its text even after an
    // earlier showing ended at 0.
    _coinsShown = -1;
    // the game screen still names the boss of the fight just won
    const GameUI* ui = GameUI::Instance();
    const UI_GameScreen* game = ui ? ui->_gameScreen.Get() : nullptr;
    const Character* boss = game ? game->boss() : nullptr;
    _hold = boss && boss->isDead ? std::max(bossBeat, 0.0f) : 0.0f;
    // Needs _hold and _elapsed set above; it replaces the alpha left by the last showing before
    // the first Update.
    Reveal();
    const GameData* data = GameData::Instance();
    // shown before the stored level moves on: it is the level just won
    if (Text* t = levelText.Get()) t->text = Format("LEVEL {0}", data ? data->Level() : 0);
    _stars = StarsFor(ArcherHealthFraction());
    const Ref<Image>* images[] = {&firstStar, &secondStar, &thirdStar};
    for (int i = 0; i < 3; ++i)
        if (Image* star = images[i]->Get()) star->color = i < _stars ? Color::white() : kUnearnedStar;
    ShowCoins(0);
}

void UI_WinScreen::Update() {
    _elapsed += Time::deltaTime;
    Reveal();
    // The count waits for the hold. With a hold of 1 and countTime 0.6, at 1.3 s the share is 0.3
    // / 0.6 = 0.5, so 40 coins show as 20.
    const float counted = std::max(_elapsed - _hold, 0.0f);
    const float share = countTime > 0.0f ? Mathf::Clamp01(counted / countTime) : 1.0f;
    ShowCoins(Mathf::RoundToInt(static_cast<float>(CoinsEarned()) * share));
}

void UI_WinScreen::Reveal() {
    CanvasGroup* g = group.Get();
    if (!g) return;
    if (_hold <= 0.0f) {
        g->alpha = 1.0f;
        g->interactable = true;
        return;
    }
    // With a hold of 1 and revealTime 0.25, alpha is 0.5 at 1.125 s. A revealTime of 0 skips the
    // division and switches from 0 to 1 when the hold ends.
    g->alpha = revealTime > 0.0f ? Mathf::Clamp01((_elapsed - _hold) / revealTime) : (_elapsed >= _hold ? 1.0f : 0.0f);
    g->interactable = revealed();
}

void UI_WinScreen::ShowCoins(int coins) {
    // Update calls this every frame; the string is rebuilt only when the number changes.
    if (coins == _coinsShown) return;
    _coinsShown = coins;
    if (Text* t = coinsText.Get()) t->text = "+" + std::to_string(coins);
}

void UI_WinScreen::OnNextLevel() {
    if (_pressed) return;
    _pressed = true;
    if (GameCore* core = GameCore::Instance()) core->NextLevel();
}

FW_REFLECT(UI_WinScreen) {
    type.Field("levelText", &UI_WinScreen::levelText)
        .Field("coinsText", &UI_WinScreen::coinsText)
        .Field("firstStar", &UI_WinScreen::firstStar)
        .Field("secondStar", &UI_WinScreen::secondStar)
        .Field("thirdStar", &UI_WinScreen::thirdStar)
        .Field("countTime", &UI_WinScreen::countTime)
        .Field("group", &UI_WinScreen::group)
        .Field("bossBeat", &UI_WinScreen::bossBeat)
        .Field("revealTime", &UI_WinScreen::revealTime)
        .Method("OnNextLevel", &UI_WinScreen::OnNextLevel);
}
