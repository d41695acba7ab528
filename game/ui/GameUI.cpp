/*
 * Switches the game's screens and holds its clock. The phase methods first hide the switched
 * screens and then activate their own, so one phase's panels do not linger under another's.
 * Progress, boss, money and notification calls are passed on to the screen concerned, if it is
 * set. Pausing works on the global time scale, with one bit for each reason: the first hold saves
 * the scale, and the last release or the destruction of this object puts it back.
 */
#include "game/ui/GameUI.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"

namespace {
template <class T>
void Show(const Ref<T>& screen, bool active) {
    // An empty reference is passed over, so the methods below also work with panels left unset.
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
    // A money screen that was already up is switched off and on again within this one call.
    Show(_moneyScreen, enable);
}

void GameUI::ShowGameScreen(bool enable) {
    // The mark is taken just when the screen is being shown; hiding it, or having no game data,
    // leaves the earlier mark.
    if (enable)
        if (const GameData* data = GameData::Instance()) _levelStartMoney = data->Money();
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

bool GameUI::resultShown() const {
    const UI_WinScreen* win = _winScreen.Get();
    const UI_LoseScreen* lose = _loseScreen.Get();
    // Asks for the panel's own active flag, so an inactive parent does not count as hidden here.
    return (win && win->gameObject()->activeSelf()) || (lose && lose->gameObject()->activeSelf());
}

void GameUI::EnableTransitionScreen(bool enable, float delay) {
    if (UI_TransitionScreen* t = _transitionScreen.Get()) t->EnableTransition(enable, delay);
}

void GameUI::UpdateLevelNumber(int levelNumber) {
    if (UI_GameScreen* g = _gameScreen.Get()) g->SetLevelNumber(levelNumber);
}

void GameUI::UpdateLevelProgress(float value) {
    // The stored copy is clamped, while the game screen receives the value as given: 1.2 is kept
    // as 1 and passed on as 1.2.
    _levelProgress = Mathf::Clamp01(value);
    if (UI_GameScreen* g = _gameScreen.Get()) g->UpdateLevelProgress(value);
}

void GameUI::UpdateLevelProgressTargetImage(LevelController* currentLevel) {
    UI_GameScreen* g = _gameScreen.Get();
    if (g && currentLevel) g->SetLevelProgressTarget(currentLevel->IsBossLevel);
}

void GameUI::ShowBossBar(LevelController* level) {
    UI_GameScreen* g = _gameScreen.Get();
    if (!g || !level) return;
    // With no living boss the game screen is left as it is.
    if (Character* boss = level->LivingBoss()) g->SetBoss(boss);
}

void GameUI::UpdateMoneyScreen() {
    if (UI_MoneyScreen* m = _moneyScreen.Get()) m->UpdateMoneyBar();
}

void GameUI::ShowPowerUpNotification(const std::string& powerUpName, const std::string& powerUpDescription,
                                     std::shared_ptr<Texture2D> icon) {
    if (UI_NotificationScreen* n = _notificationScreen.Get())
        n->SpawnPowerUpNotification(powerUpName, powerUpDescription, std::move(icon));
}

void GameUI::HoldPause(PauseReason reason) {
    const unsigned bit = static_cast<unsigned>(reason);
    // The scale is saved by the first hold alone; a second hold would save the 0 set here, and the
    // game would stay frozen after the last release. Settings and Orientation together make 1 | 2
    // = 3; releasing Settings leaves 2, still paused, and releasing Orientation gives 0 and the
    // old scale.
    if (_pauseHolds == 0) {
        _timeScaleBeforePause = Time::timeScale;
        Time::timeScale = 0.0f;
    }
    _pauseHolds |= bit;
}

void GameUI::ReleasePause(PauseReason reason) {
    // With nothing held, the saved scale may be out of date and must not overwrite the current
    // one.
    if (_pauseHolds == 0) return;
    _pauseHolds &= ~static_cast<unsigned>(reason);
    if (_pauseHolds == 0) Time::timeScale = _timeScaleBeforePause;
}

void GameUI::OnDestroy() {
    // The time scale is global and outlives this object, so a hold left behind would keep the game
    // frozen.
    if (_pauseHolds != 0) Time::timeScale = _timeScaleBeforePause;
    _pauseHolds = 0;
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
