/*
 * Slows a struck figure for a while, on a successful roll, and shows the ice mark for the same
 * time. The slow is a timed modifier that CharacterData counts down and removes.
 */
#include "game/combat/IceDamageEffect.h"

#include "engine/data/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/combat/CharacterData.h"
#include "game/core/AudioManager.h"
#include "game/vfx/VFXType.h"

namespace {
const Vector3 kDebuffOffset{0.0f, 1.5f, 0.0f};
// Percentage steps are floored: a move speed of 3.5 gets floor(-1.75) = -2 and ends at 1.5.
constexpr float kSlowPercent = -50.0f;
}  // namespace

void IceDamageEffect::OnAttack(CharacterData* target, CharacterData*, AttackData&, int level) {
    if (!target) return;
    if (!Roll(PercentageChance)) return;
    const float duration = Sample(timeCurve, level);
    if (Decrement >= 1) {
        CharacterData::StatModifier slow;
        slow.ModifierMode = CharacterData::StatModifier::Mode::Percentage;
        // The other numeric stats stay at 0 percent and so add nothing.
        slow.stats.moveSpeed = kSlowPercent;
        // The fixed id makes a repeated hit replace the running slow, so two hits still give -50
        // percent, not more.
        target->AddTimedModifier(slow, duration, "DecreaseMoveSpeed");
    }
    target->AddVFX(VFXType::Debuff_Ice, kDebuffOffset, duration);
    AudioManager::Emit("Effect", VFXTypeName(VFXType::Debuff_Ice), target->transform()->position());
}

FW_REFLECT(IceDamageEffect) {
    using E = IceDamageEffect;
    type.Base<AttackEffect>()
        .Field("PercentageChance", &E::PercentageChance)
        .Field("Decrement", &E::Decrement)
        .Field("explosionDamageCurve", &E::explosionDamageCurve)
        .Field("explosionRadiusCurve", &E::explosionRadiusCurve)
        .Field("timeCurve", &E::timeCurve);
}
