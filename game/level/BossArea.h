#pragma once
#include "engine/scene/Behaviour.h"

/// The circular arena of a boss battle.
class BossArea : public Behaviour {
public:
    float radius = 5.0f;
};
