/*
 * Sums the damage of one hit in an array with one slot per damage type, and derives the hit's
 * direction once, from the two figures' positions at construction.
 */
#include "game/combat/AttackData.h"

#include "engine/scene/Transform.h"
#include "game/characters/Character.h"

namespace {
// Guards the array index: a value outside the range is dropped by AddDamage and read as 0 by
// GetDamage.
bool ValidSlot(DamageType t) {
    const int i = static_cast<int>(t);
    return i >= 0 && i < kDamageTypeCount;
}
}  // namespace

AttackData::AttackData(Character* target, Character* source) : _target(target), _source(source) {
    if (source && target)
        direction = (target->transform()->position() - source->transform()->position()).normalized();
}

int AttackData::AddDamage(DamageType damageType, int amount) {
    if (ValidSlot(damageType)) m_Damages[static_cast<size_t>(damageType)] += amount;
    return amount;
}

int AttackData::GetDamage(DamageType damageType) const {
    return ValidSlot(damageType) ? m_Damages[static_cast<size_t>(damageType)] : 0;
}

int AttackData::GetFullDamage() const {
    int sum = 0;
    for (int d : m_Damages) sum += d;
    return sum;
}

DamageType AttackData::StrongestType() const {
    // The strict comparison keeps the earliest slot on a tie: slots holding 0, 5, 5 give slot 1.
    int best = 0;
    for (int i = 1; i < kDamageTypeCount; ++i)
        if (m_Damages[i] > m_Damages[best]) best = i;
    return static_cast<DamageType>(best);
}
