/*
 * Switches the game's panels by first hiding the whole switched set and then activating those of
 * one phase, so panels of two phases are not left on together. The remaining methods hand a value
 * or text to the panel that displays it. A panel reference may be empty, in which case the call
 * leaves that panel out.
 */
#include "game/ui/GameUI.h"

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "game/core/LevelController.h"

namespace {
// The template parameter lets one helper serve references to different panel types; it switches
// the panel's whole game object, not just the component.
template <class T>
void Show(const Ref<T>& screen, bool active) {
    if (T* s = screen.Get()) s->gameObject()->SetActive(active);
}
}  // namespace

GameUI* GameUI::Instance() { return FindInstance(_Instance); }

void GameUI::HideAllScreens() {
    Show(_gameScreen, false);
    Show(_startScreen, false);
    Show(_winScreen, false);
    Show(_loseScreen, false);
    Show(_upgradeScreen, false);
    Show(_moneyScreen, false);
}

void GameUI::ShowStartScreen(bool enable) {
    HideAllScreens();
    Show(_startScreen, enable);
    // Money is shown beside the start and game screens; the win and lose screens leave it hidden.
    Show(_moneyScreen, enable);
}

void GameUI::ShowGameScreen(bool enable) {
    HideAllScreens();
    Show(_gameScreen, enable);
    Show(_moneyScreen, enable);
}

void GameUI::ShowWinScreen(bool enable) {
    HideAllScreens();
    Show(_winScreen, enable);
}

void GameUI::ShowLoseScreen(bool enable) {
    HideAllScreens();
    Show(_loseScreen, enable);
}

void GameUI::EnableTransitionScreen(bool enable, float delay) {
    if (UI_TransitionScreen* t = _transitionScreen.Get()) t->EnableTransition(enable, delay);
}

void GameUI::UpdateLevelNumber(int levelNumber) {
    if (UI_GameScreen* g = _gameScreen.Get()) g->SetLevelNumber(levelNumber);
}

void GameUI::UpdateLevelProgress(float value) {
    if (UI_GameScreen* g = _gameScreen.Get()) g->UpdateLevelProgress(value);
}

void GameUI::UpdateLevelProgressTargetImage(LevelController* currentLevel) {
    UI_GameScreen* g = _gameScreen.Get();
    // Without a level the target image stays as it was last set.
    if (g && currentLevel) g->SetLevelProgressTarget(currentLevel->IsBossLevel);
}

void GameUI::UpdateMoneyScreen() {
    if (UI_MoneyScreen* m = _moneyScreen.Get()) m->UpdateMoneyBar();
}

void GameUI::ShowPowerUpNotification(const std::string& powerUpName, const std::string& powerUpDescription) {
    if (UI_NotificationScreen* n = _notificationScreen.Get()) n->SpawnPowerUpNotification(powerUpName, powerUpDescription);
}

FW_REFLECT(GameUI) {
    type.Field("_notificationScreen", &GameUI::_notificationScreen)
        .Field("_startScreen", &GameUI::_startScreen)
        .Field("_upgradeScreen", &GameUI::_upgradeScreen)
        .Field("_moneyScreen", &GameUI::_moneyScreen)
        .Field("_winScreen", &GameUI::_winScreen)
        .Field("_loseScreen", &GameUI::_loseScreen)
        .Field("_gameScreen", &GameUI::_gameScreen)
        .Field("_transitionScreen", &GameUI::_transitionScreen);
}
