#pragma once
#include "game/combat/AttackEffect.h"

/// With a chance from its curve, stuns the struck figure (never a boss):
/// its stats drop to the base with disabled set, one "Stun" entry per
/// figure, and it stands idle while the stun mark shows.
class StunDamageEffect : public AttackEffect {
public:
    /// Authored; no rule reads these two.
    float Time = 0.0f;
    float PercentageChance = 0.0f;
    /// Percent chance and stun time (s) at the effect's level.
    AnimationCurve chanceCurve;
    AnimationCurve timeCurve;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1) override;
};
