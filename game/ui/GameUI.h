#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/ui/UI_GameScreen.h"
#include "game/ui/UI_LoseScreen.h"
#include "game/ui/UI_MoneyScreen.h"
#include "game/ui/UI_StartSceen.h"
#include "game/ui/UI_TransitionScreen.h"
#include "game/ui/UI_UpgradeScreen.h"
#include "game/ui/UI_WinScreen.h"

class LevelController;

/// The screen manager: switches the panels with the phases of play.
class GameUI : public Behaviour {
public:
    static GameUI* Instance();

    Ref<UI_StartSceen> _startScreen;
    Ref<UI_UpgradeScreen> _upgradeScreen;
    Ref<UI_MoneyScreen> _moneyScreen;
    Ref<UI_WinScreen> _winScreen;
    Ref<UI_LoseScreen> _loseScreen;
    Ref<UI_GameScreen> _gameScreen;
    Ref<UI_TransitionScreen> _transitionScreen;

    void HideAllScreens();
    void ShowStartScreen(bool enable);
    void ShowGameScreen(bool enable);
    void ShowWinScreen(bool enable);
    void ShowLoseScreen(bool enable);
    void EnableTransitionScreen(bool enable, float delay);
    void UpdateLevelNumber(int levelNumber);
    void UpdateLevelProgress(float value);
    void UpdateLevelProgressTargetImage(LevelController* currentLevel);
    void UpdateMoneyScreen();

private:
    static inline Ref<GameUI> _Instance;
};
