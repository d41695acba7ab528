#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/ui/UI_GameScreen.h"
#include "game/ui/UI_LoseScreen.h"
#include "game/ui/UI_MoneyScreen.h"
#include "game/ui/UI_NotificationScreen.h"
#include "game/ui/UI_StartSceen.h"
#include "game/ui/UI_TransitionScreen.h"
#include "game/ui/UI_UpgradeScreen.h"
#include "game/ui/UI_WinScreen.h"

class LevelController;

/// The screen manager: switches the panels with the phases of play. A
/// screen is shown by making its panel's object active. The notification
/// layer and the transition overlay live outside that switching.
class GameUI : public Behaviour {
public:
    static GameUI* Instance();

    Ref<UI_NotificationScreen> _notificationScreen;
    Ref<UI_StartSceen> _startScreen;
    Ref<UI_UpgradeScreen> _upgradeScreen;
    Ref<UI_MoneyScreen> _moneyScreen;
    Ref<UI_WinScreen> _winScreen;
    Ref<UI_LoseScreen> _loseScreen;
    Ref<UI_GameScreen> _gameScreen;
    Ref<UI_TransitionScreen> _transitionScreen;

    /// Hides the game, start, win, lose, upgrade and money screens, in this order.
    void HideAllScreens();
    // Each Show first hides all screens; with enable false they all stay hidden.
    void ShowStartScreen(bool enable);
    void ShowGameScreen(bool enable);
    void ShowWinScreen(bool enable);
    void ShowLoseScreen(bool enable);
    void EnableTransitionScreen(bool enable, float delay);
    void UpdateLevelNumber(int levelNumber);
    void UpdateLevelProgress(float value);
    void UpdateLevelProgressTargetImage(LevelController* currentLevel);
    void UpdateMoneyScreen();
    /// A power-up card with these texts.
    void ShowPowerUpNotification(const std::string& powerUpName, const std::string& powerUpDescription);

private:
    static inline Ref<GameUI> _Instance;
};
