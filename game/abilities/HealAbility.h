/*
 * Declares an ability without fields of its own that overrides both the start and end hooks.
 */
#pragma once
#include "game/abilities/Ability.h"

/// Heals the user.
class HealAbility : public Ability {
public:
    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
    void OnPostUse(Character* target, Character* user, AbilityData& abilityData, int level) override;
};
