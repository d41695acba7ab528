#pragma once
#include "game/abilities/Ability.h"

/// Calls a meteor down on the target's place.
class MeteorAbility : public Ability {
public:
    /// Seconds of the meteor's fall.
    float meteorDuration = 1.0f;

    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
    void OnPostUse(Character* target, Character* user, AbilityData& abilityData, int level) override;
};
