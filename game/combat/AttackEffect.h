#pragma once
#include <string>

#include "engine/data/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/combat/DamageType.h"
#include "game/vfx/VFXType.h"

class AttackData;
class Character;
class CharacterData;

/// Something an authored data asset adds to a weapon hit (an explosion and
/// a burn, a slow, a stun, a push, damage over time). One asset per kind is
/// shared by every weapon that carries it; a weapon keeps only its level,
/// at which the asset samples its curves. Assets hold no state during play.
class AttackEffect : public DataAsset {
public:
    std::string Description;
    /// The element: copied into a weapon's entry and picking the arrow trail.
    DamageType damageType = DamageType::Physical;
    /// The key on weapons: the asset's file name ("FireDamageEffect"), set
    /// when loaded; assets made in code set it themselves.
    std::string name;

    /// Acts on a hit before its damage lands. user is absent for traps; the
    /// kinds take the attacker from attackData.Source().
    virtual void OnAttack(CharacterData* target, CharacterData* user, AttackData& attackData, int level = 1);
    /// After the damage, only when the target survived.
    virtual void OnPostAttack(CharacterData* target, CharacterData* user, const AttackData& attackData, int level = 1);
    virtual std::string GetDescription() const { return Description; }

    void OnLoaded() override;

protected:
    /// True with a chance of percentChance percent: a uniform draw in [0, 1]
    /// below percentChance / 100.
    static bool Roll(float percentChance);
    static float Sample(const AnimationCurve& curve, int level) { return curve.Evaluate(static_cast<float>(level)); }
    /// Strikes every figure on the "Enemy" layer within radius of position
    /// with damage in the slot of element, source as the attacker, after
    /// showing effect 1.5 above the centre.
    static void Explosion(VFXType effect, DamageType element, Vector3 position, float radius, int damage,
                          Character* source);
};
