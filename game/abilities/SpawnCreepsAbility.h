#pragma once
#include "engine/scene/Ref.h"
#include "game/abilities/Ability.h"

class GameObject;

/// Summons one creep next to the user, then rests.
class SpawnCreepsAbility : public Ability {
public:
    /// The creep; its root carries an EnemyCharacter.
    Ref<GameObject> creepTemplate;
    /// Seconds of rest after each creep.
    float spawnDuration = 1.0f;

    void OnUse(Character* target, Character* source, AbilityData& abilityData, int level) override;
};
