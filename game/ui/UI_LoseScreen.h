#pragma once
#include "engine/scene/Behaviour.h"

/// Shown when a level is lost; its button replays it.
class UI_LoseScreen : public Behaviour {
public:
    void OnRestartLevel();
};
