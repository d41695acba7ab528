/*
 * A hit that passes the chance roll for its level gives the target a mark, a sound and a timed
 * disabling modifier, then sets its figure idle. A missing target or a boss leaves before the
 * roll.
 */
#include "game/combat/StunDamageEffect.h"

#include "engine/data/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"
#include "game/core/AudioManager.h"
#include "game/vfx/VFXType.h"

namespace {
const Vector3 kDebuffOffset{0.0f, 3.0f, 0.0f};
}

void StunDamageEffect::OnAttack(CharacterData* target, CharacterData*, AttackData&, int level) {
    if (!target) return;
    Character* figure = target->character();
    if (figure && figure->isBoss) return;
    const float duration = Sample(timeCurve, level);
    if (!Roll(Sample(chanceCurve, level))) return;
    // The mark and the modifier take the same duration, so both are asked for the same span.
    target->AddVFX(VFXType::Debuff_Stun, kDebuffOffset, duration);
    AudioManager::Emit("Effect", VFXTypeName(VFXType::Debuff_Stun), target->transform()->position());
    CharacterData::StatModifier stun;
    stun.ModifierMode = CharacterData::StatModifier::Mode::Absolute;
    stun.disabled = true;
    target->AddTimedModifier(stun, duration, "Stun");
    // A target without a figure still gets the mark, sound and modifier; only this state change
    // needs one.
    if (figure) figure->SetState(CharacterState::Idle, false, false);
}

FW_REFLECT(StunDamageEffect) {
    using E = StunDamageEffect;
    type.Base<AttackEffect>()
        .Field("Time", &E::Time)
        .Field("PercentageChance", &E::PercentageChance)
        .Field("chanceCurve", &E::chanceCurve)
        .Field("timeCurve", &E::timeCurve);
}
