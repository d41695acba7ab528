#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

/// Level number and progress bar: keeps the values the screen shows.
class UI_GameScreen : public Behaviour {
public:
    void SetLevelNumber(int number);
    void UpdateLevelProgress(float value) { levelProgress = value; }
    void SetLevelProgressTarget(bool isBossLevel) { bossTarget = isBossLevel; }

    std::string levelNumberText;
    float levelProgress = 0.0f;
    bool bossTarget = false;
};
