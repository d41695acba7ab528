#pragma once
#include "engine/scene/Behaviour.h"

/// The start-level upgrade panel.
class UI_UpgradeScreen : public Behaviour {
public:
    int startLevelUpgradePrice = 0;
};
