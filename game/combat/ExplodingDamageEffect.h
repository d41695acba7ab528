#pragma once
#include "game/combat/AttackEffect.h"

/// The exploding kinds (fire, fire explosion, lighting, void): with a
/// chance, an explosion of their element around the struck figure on the
/// "Enemy" layer, then damage over time of that element on the figure and
/// its debuff mark over it for the burn's time.
class ExplodingDamageEffect : public AttackEffect {
public:
    /// Percent chance per hit.
    float PercentageChance = 0.0f;
    /// Authored; no rule reads it.
    int Decrement = 0;
    /// Sampled at the effect's level on the weapon.
    AnimationCurve damageCurve;
    AnimationCurve timeCurve;
    AnimationCurve rateCurve;
    AnimationCurve explosionDamageCurve;
    AnimationCurve explosionRadiusCurve;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1) override;
    /// The explosion's reach at level.
    float GetExplosionRadius(int level) const { return Sample(explosionRadiusCurve, level); }

protected:
    struct Kind {
        /// Slot of the explosion and of the damage over time.
        DamageType element;
        VFXType explosion;
        VFXType debuff;
        /// Log line with {0} level, {1} damage, {2} time, {3} rate.
        const char* logFormat;
    };
    explicit ExplodingDamageEffect(Kind kind) : _kind(kind) {}

private:
    Kind _kind;
};

class FireDamageEffect : public ExplodingDamageEffect {
public:
    FireDamageEffect();
};

class FireExplosionDamageEffect : public ExplodingDamageEffect {
public:
    FireExplosionDamageEffect();
};

class LightingDamageEffect : public ExplodingDamageEffect {
public:
    LightingDamageEffect();
};

class VoidDamageEffect : public ExplodingDamageEffect {
public:
    VoidDamageEffect();
};
