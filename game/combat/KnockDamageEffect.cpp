/*
 * Samples a percent chance at the effect's level, draws a random number and, on success, knocks
 * the target back along the attack's direction.
 */
#include "game/combat/KnockDamageEffect.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"

namespace {
constexpr float kKnockForce = 20.0f;
}

void KnockDamageEffect::OnAttack(CharacterData* target, CharacterData*, AttackData& attackData, int level) {
    const float chance = Sample(chanceCurve, level);
    const float r = Random::value();
    // Logged before the test, so misses and hits without a target appear too.
    Debug::LogFormat("KnockDamageEffect level {0}/chance {1} /drop {2}", level, chance, r * 100.0f);
    // With a chance of 25, a draw of 0.2 pushes and 0.25 does not.
    if (!target || r >= chance / 100.0f) return;
    target->KnockBack(attackData.direction, kKnockForce);
}

FW_REFLECT(KnockDamageEffect) {
    type.Base<AttackEffect>()
        .Field("PercentageChance", &KnockDamageEffect::PercentageChance)
        .Field("chanceCurve", &KnockDamageEffect::chanceCurve);
}
