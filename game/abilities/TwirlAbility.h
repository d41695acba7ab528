#pragma once
#include "game/abilities/Ability.h"

/// Spins for the ability's own timer, drifting toward the target and burning everyone near.
class TwirlAbility : public Ability {
public:
    /// Fire damage of each twirl hit.
    int Damage = 0;

    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
};
