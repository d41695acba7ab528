/*
 * Each tick goes through CharacterData::Damage as a fresh AttackData, holding only this effect's
 * damage type.
 */
#include "game/combat/ElementalEffect.h"

#include "engine/core/Time.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"

ElementalEffect::ElementalEffect(float duration, DamageType damageType, int damage, float speed)
    : BaseElementalEffect(duration), _damage(damage), _damageType(damageType), _damageSpeed(speed) {}

void ElementalEffect::Update(CharacterData& characterData) {
    _timer -= Time::deltaTime;
    _sinceLastDamage += Time::deltaTime;
    // At most one tick per call: with an interval of 0.5 and frames of 0.2 s, it comes on the
    // third frame, at 0.6.
    if (_sinceLastDamage > _damageSpeed) {
        _sinceLastDamage = 0.0f;
        AttackData attack(_target.Get(), _source.Get());
        attack.AddDamage(_damageType, _damage);
        characterData.Damage(attack);
    }
}

bool ElementalEffect::Equals(const BaseElementalEffect& other) const {
    auto* e = dynamic_cast<const ElementalEffect*>(&other);
    // The cast gives null for other effect classes, which are never equal.
    return e && e->_damageType == _damageType;
}
