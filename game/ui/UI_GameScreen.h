#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;
class UI_LevelProgressBar;

/// The panel shown while playing: the level number and the progress bar.
class UI_GameScreen : public Behaviour {
public:
    Ref<Text> levelNumberText;
    Ref<UI_LevelProgressBar> levelProgressBar;

    /// "LEVEL {0}" with the stored level number.
    void SetLevelNumber(int number);
    void UpdateLevelProgress(float value);
    void SetLevelProgressTarget(bool isBossLevel);
};
