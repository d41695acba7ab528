#pragma once
#include <array>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"

class Character;

/// One hit: who was hit, by whom, from where, and how much damage of each
/// type. Made on the stack by whatever deals the damage (weapons,
/// explosions, damage over time, abilities) and dropped after the hit.
class AttackData {
public:
    /// direction points from source to target (unit length), or is zero
    /// when there is no source (traps).
    AttackData(Character* target, Character* source);

    Character* Target() const { return _target.Get(); }
    Character* Source() const { return _source.Get(); }

    /// Adds amount to the slot of damageType; returns amount.
    int AddDamage(DamageType damageType, int amount);
    int GetDamage(DamageType damageType) const;
    /// The sum of all slots.
    int GetFullDamage() const;
    /// The slot holding the most damage; Physical on a tie with it or when all are 0.
    DamageType StrongestType() const;

    Vector3 direction;
    /// The hit was a critical one (its damage raised by the critical damage).
    bool critical = false;

private:
    Ref<Character> _target;
    Ref<Character> _source;
    std::array<int, kDamageTypeCount> m_Damages{};
};
