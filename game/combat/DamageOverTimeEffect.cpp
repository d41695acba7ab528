/*
 * Turns a weapon hit into lasting damage plus a timed mark over the struck figure. The two
 * constructors differ in element, mark and log text; one shared OnAttack samples the curves and
 * hands the results to the target's CharacterData, which from then on owns and counts down both.
 * Nothing about a running effect is stored here.
 */
#include "game/combat/DamageOverTimeEffect.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/ElementalEffect.h"
#include "game/core/AudioManager.h"
#include "game/vfx/VFXType.h"

namespace {
const Vector3 kDebuffOffset{0.0f, 1.5f, 0.0f};
}

BleedingDamageEffect::BleedingDamageEffect()
    : DamageOverTimeEffect({DamageType::Physical, VFXType::Debuff_Bleeding,
                            "BleedingDamageEffect level {0}/damage {1}/time {2}/rate {3}"}) {}

PoisonDamageEffect::PoisonDamageEffect()
    : DamageOverTimeEffect({DamageType::Poison, VFXType::Debuff_Poison,
                            "PoisonDamageEffect level {0}/damage {1}/time {2}/rate {3}"}) {}

void DamageOverTimeEffect::OnAttack(CharacterData* target, CharacterData*, AttackData& attackData, int level) {
    if (!target) return;
    // The cast drops the fraction: a sampled 7.9 deals 7 per tick.
    const int damage = static_cast<int>(Sample(damageCurve, level));
    const float duration = Sample(timeCurve, level);
    const float rate = Sample(rateCurve, level);
    // An equal running effect is replaced, and equality goes by element: a second poison hit
    // restarts the poison, while bleeding (Physical) and poison run side by side.
    target->AddElementalEffect(std::make_unique<ElementalEffect>(duration, _kind.element, damage, rate),
                               attackData.Source());
    Debug::LogFormat(_kind.logFormat, level, damage, duration, rate);
    // Same duration as the damage, so the mark lasts as long as the drain.
    target->AddVFX(_kind.debuff, kDebuffOffset, duration);
    AudioManager::Emit("Effect", VFXTypeName(_kind.debuff), target->transform()->position());
}

FW_REFLECT(DamageOverTimeEffect) {
    using E = DamageOverTimeEffect;
    type.Base<AttackEffect>()
        .Field("Damage", &E::Damage)
        .Field("Rate", &E::Rate)
        .Field("Time", &E::Time)
        .Field("damageCurve", &E::damageCurve)
        .Field("timeCurve", &E::timeCurve)
        .Field("rateCurve", &E::rateCurve);
}

FW_REFLECT(BleedingDamageEffect) { type.Base<DamageOverTimeEffect>(); }
FW_REFLECT(PoisonDamageEffect) { type.Base<DamageOverTimeEffect>(); }
