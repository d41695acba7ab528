#pragma once
#include "game/combat/BaseElementalEffect.h"
#include "game/combat/DamageType.h"

/// Damage over time: a fixed amount of one damage type at a fixed interval,
/// for a fixed time. Equal to any other ElementalEffect of the same damage
/// type, so a figure carries at most one per type.
class ElementalEffect : public BaseElementalEffect {
public:
    /// duration and speed (the tick interval) in seconds.
    ElementalEffect(float duration, DamageType damageType, int damage, float speed);

    /// Counts down; once the time since the last tick exceeds the interval
    /// (strictly), deals one tick with the effect's source as attacker and
    /// restarts the count from 0 (the remainder is dropped).
    void Update(CharacterData& characterData) override;
    bool Equals(const BaseElementalEffect& other) const override;

    int damage() const { return _damage; }
    DamageType damageType() const { return _damageType; }
    float damageSpeed() const { return _damageSpeed; }

private:
    int _damage = 0;
    DamageType _damageType = DamageType::Physical;
    float _damageSpeed = 0.0f;
    float _sinceLastDamage = 0.0f;
};
