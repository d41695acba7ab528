#pragma once
#include "game/abilities/Ability.h"

/// Occupies its slot and does nothing.
class CloningAbility : public Ability {
public:
};
