#pragma once
#include "engine/scene/Behaviour.h"

/// Shown when a level is won; its button goes on to the next level.
class UI_WinScreen : public Behaviour {
public:
    void OnNextLevel();
};
