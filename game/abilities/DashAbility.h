#pragma once
#include "engine/math/AnimationCurve.h"
#include "game/abilities/Ability.h"

/// Rushes in a straight line to just beyond the target, striking each figure on the way once.
class DashAbility : public Ability {
public:
    /// Authored; the dash moves linearly.
    AnimationCurve dashCurve;
    /// Seconds of the rush.
    float dashDuration = 0.5f;

    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
};
