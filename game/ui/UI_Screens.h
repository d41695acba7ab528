#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

// The screen panels. Each sits on the root of its panel; showing a screen
// makes the panel's object active. Widgets (texts, bars, buttons) come with
// the UI layer; until then the values they would show are kept here.

/// Start screen: tap to play.
class UI_StartSceen : public Behaviour {
public:
    void OnStartLevel();
};

class UI_WinScreen : public Behaviour {
public:
    void OnNextLevel();
};

class UI_LoseScreen : public Behaviour {
public:
    void OnRestartLevel();
};

/// The money counter.
class UI_MoneyScreen : public Behaviour {
public:
    void Start() override { UpdateMoneyBar(); }
    void UpdateMoneyBar();
    /// What the counter reads.
    std::string moneyText;
};

/// The start-level upgrade panel.
class UI_UpgradeScreen : public Behaviour {
public:
    int startLevelUpgradePrice = 0;
};

/// Level number and progress bar.
class UI_GameScreen : public Behaviour {
public:
    void SetLevelNumber(int number);
    void UpdateLevelProgress(float value) { levelProgress = value; }
    void SetLevelProgressTarget(bool isBossLevel) { bossTarget = isBossLevel; }

    std::string levelNumberText;
    float levelProgress = 0.0f;
    bool bossTarget = false;
};

/// The full-screen overlay that covers level changes.
class UI_TransitionScreen : public Behaviour {
public:
    /// Seconds of the fade when the overlay is revealed.
    float durationOn = 1.0f;
    /// Seconds of the covering step.
    float durationOff = 1.0f;

    /// enable true reveals (opaque now, fading out after delay), false covers
    /// (transparent now, opaque after delay). Cancels the previous animation.
    void EnableTransition(bool enable, float delay);
    /// Overlay opacity, 0 transparent .. 1 opaque.
    float alpha() const { return _alpha; }

private:
    Coroutine TransitionAnimation(bool enable, float delay);
    float _alpha = 0.0f;
};
