#pragma once
#include "game/combat/AttackEffect.h"

/// With a chance, slows the struck figure (−50 % move speed, one
/// "DecreaseMoveSpeed" entry per figure) while its ice mark shows.
class IceDamageEffect : public AttackEffect {
public:
    float PercentageChance = 0.0f;
    /// 1 or more switches the slow on; below 1 only the mark shows.
    int Decrement = 0;
    /// Authored; their values are not used.
    AnimationCurve explosionDamageCurve;
    AnimationCurve explosionRadiusCurve;
    /// Slow time (s) at the effect's level.
    AnimationCurve timeCurve;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1) override;
};
