#pragma once
#include "game/combat/AttackEffect.h"

/// With a chance from its curve, pushes the struck figure away from the
/// attacker (force 20 along the attack's direction).
class KnockDamageEffect : public AttackEffect {
public:
    /// Authored; no rule reads it.
    float PercentageChance = 0.0f;
    /// Percent chance at the effect's level.
    AnimationCurve chanceCurve;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1) override;
};
