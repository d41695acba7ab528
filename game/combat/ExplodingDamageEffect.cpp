/*
 * Adds a chance-based explosion and a lingering burn to a weapon hit. Each constructor picks the
 * element, the two visuals and the log text, and the shared OnAttack does the work: one roll
 * decides about everything, then the curves are sampled, the explosion goes off, and the struck
 * figure receives the damage over time and its mark. The attacker is passed along to both damage
 * sources through the attack data.
 */
#include "game/combat/ExplodingDamageEffect.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/ElementalEffect.h"
#include "game/core/AudioManager.h"
#include "game/vfx/VFXType.h"

namespace {
const Vector3 kDebuffOffset{0.0f, 1.5f, 0.0f};
}

FireDamageEffect::FireDamageEffect()
    : ExplodingDamageEffect({DamageType::Fire, VFXType::Explosion_Fire, VFXType::Debuff_Fire,
                             "FireDamageEffect level {0}/damage {1}/time {2}/rate {3}"}) {}

// Same element and mark as FireDamageEffect, so on one figure the burns of the two replace each
// other instead of adding up.
FireExplosionDamageEffect::FireExplosionDamageEffect()
    : ExplodingDamageEffect({DamageType::Fire, VFXType::Explosion_Fire, VFXType::Debuff_Fire,
                             "FireExplosionDamageEffect level {0}/damage {1}/time {2}/rate {3}"}) {}

// This text has a place for the level alone; the damage, time and rate that OnAttack also passes
// do not appear in it.
LightingDamageEffect::LightingDamageEffect()
    : ExplodingDamageEffect({DamageType::Lighting, VFXType::Explosion_Lighting, VFXType::Debuff_Lighting,
                             "LightingDamageEffect Cast Chainlighting level {0}"}) {}

VoidDamageEffect::VoidDamageEffect()
    : ExplodingDamageEffect({DamageType::Void, VFXType::Explosion_Void, VFXType::Debuff_Void,
                             "VoidDamageEffect level {0}/damage {1}/time {2}/rate {3}"}) {}

void ExplodingDamageEffect::OnAttack(CharacterData* target, CharacterData*, AttackData& attackData, int level) {
    if (!target) return;
    // One roll for the whole effect: a miss means no explosion, no burn, no mark and no sound.
    if (!Roll(PercentageChance)) return;
    const int damage = static_cast<int>(Sample(damageCurve, level));
    const float duration = Sample(timeCurve, level);
    const float rate = Sample(rateCurve, level);
    // Separate from the burn's per-tick damage above; both are cut to whole numbers, so 12.9
    // becomes 12.
    const int explosionDamage = static_cast<int>(Sample(explosionDamageCurve, level));
    const float radius = Sample(explosionRadiusCurve, level);

    // Centred on the figure's own transform; the data component's transform stands in when no
    // figure has been set by Init.
    const Character* figure = target->character();
    const Vector3 centre = figure ? figure->transform()->position() : target->transform()->position();
    Explosion(_kind.explosion, _kind.element, centre, radius, explosionDamage, attackData.Source());
    // Keyed by element: a new fire burn replaces a running one, while a Void effect next to it
    // keeps running.
    target->AddElementalEffect(std::make_unique<ElementalEffect>(duration, _kind.element, damage, rate),
                               attackData.Source());
    Debug::LogFormat(_kind.logFormat, level, damage, duration, rate);
    target->AddVFX(_kind.debuff, kDebuffOffset, duration);
    AudioManager::Emit("Effect", VFXTypeName(_kind.debuff), target->transform()->position());
}

FW_REFLECT(ExplodingDamageEffect) {
    using E = ExplodingDamageEffect;
    // The kind is not a field here: it comes from each subclass's constructor, so data can tune
    // chance and curves but not the element.
    type.Base<AttackEffect>()
        .Field("PercentageChance", &E::PercentageChance)
        .Field("Decrement", &E::Decrement)
        .Field("damageCurve", &E::damageCurve)
        .Field("timeCurve", &E::timeCurve)
        .Field("rateCurve", &E::rateCurve)
        .Field("explosionDamageCurve", &E::explosionDamageCurve)
        .Field("explosionRadiusCurve", &E::explosionRadiusCurve);
}

FW_REFLECT(FireDamageEffect) { type.Base<ExplodingDamageEffect>(); }
FW_REFLECT(FireExplosionDamageEffect) { type.Base<ExplodingDamageEffect>(); }
FW_REFLECT(LightingDamageEffect) { type.Base<ExplodingDamageEffect>(); }
FW_REFLECT(VoidDamageEffect) { type.Base<ExplodingDamageEffect>(); }
