#pragma once
#include <memory>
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
class Texture2D;

/// What holds the game still (time scale 0): the player's settings panel,
/// the phone held sideways. Each is a bit of GameUI's pause holds.
enum class PauseReason : unsigned {
    Settings = 1u << 0,
    Orientation = 1u << 1,
};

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
    /// The win or the lose screen is up: the round's result is what shows.
    bool resultShown() const;
    void EnableTransitionScreen(bool enable, float delay);
    void UpdateLevelNumber(int levelNumber);
    void UpdateLevelProgress(float value);
    void UpdateLevelProgressTargetImage(LevelController* currentLevel);
    void UpdateMoneyScreen();
    /// The boss battle of level has begun: its living boss's bar takes the
    /// progress bar's place on the game screen (until that level is gone).
    void ShowBossBar(LevelController* level);
    /// A power-up card with these texts and, when given, the kind's icon.
    void ShowPowerUpNotification(const std::string& powerUpName, const std::string& powerUpDescription,
                                 std::shared_ptr<Texture2D> icon = nullptr);

    /// The game stands still (Time::timeScale 0) while any reason holds
    /// it; when the last one lets go, the time scale comes back to what it
    /// was when the first took hold. Holding twice for one reason counts once.
    void HoldPause(PauseReason reason);
    void ReleasePause(PauseReason reason);
    bool paused() const { return _pauseHolds != 0; }

    /// The money when the level in play was started (the win screen counts what came since).
    int levelStartMoney() const { return _levelStartMoney; }

    /// The last progress along the path reported to the game screen (0..1).
    float levelProgress() const { return _levelProgress; }

    /// Lets the game run again if it was held.
    void OnDestroy() override;

private:
    static inline Ref<GameUI> _Instance;
    unsigned _pauseHolds = 0;
    float _timeScaleBeforePause = 1.0f;
    float _levelProgress = 0.0f;
    int _levelStartMoney = 0;
};
