#pragma once
#include "game/combat/AttackEffect.h"

/// The draining kinds (bleeding, poison): every hit starts damage over time
/// of their element on the struck figure, with its debuff mark over it.
class DamageOverTimeEffect : public AttackEffect {
public:
    /// Authored; no rule reads these three.
    int Damage = 0;
    float Rate = 1.0f;
    float Time = 0.0f;
    /// Sampled at the effect's level on the weapon.
    AnimationCurve damageCurve;
    AnimationCurve timeCurve;
    AnimationCurve rateCurve;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1) override;

protected:
    struct Kind {
        DamageType element;
        VFXType debuff;
        /// Log line with {0} level, {1} damage, {2} time, {3} rate.
        const char* logFormat;
    };
    explicit DamageOverTimeEffect(Kind kind) : _kind(kind) {}

private:
    Kind _kind;
};

/// Physical damage over time.
class BleedingDamageEffect : public DamageOverTimeEffect {
public:
    BleedingDamageEffect();
};

class PoisonDamageEffect : public DamageOverTimeEffect {
public:
    PoisonDamageEffect();
};
