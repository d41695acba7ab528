#pragma once
#include "engine/math/AnimationCurve.h"
#include "game/abilities/Ability.h"

/// Leaps onto the target's place and strikes everyone around the landing.
class JumpAbility : public Ability {
public:
    /// Height over the jump (0..1 of the time; times the jump height).
    AnimationCurve jumpCurve;
    /// Seconds in the air.
    float jumpDuration = 1.0f;

    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
    void OnPostUse(Character* target, Character* user, AbilityData& abilityData, int level) override;
};
