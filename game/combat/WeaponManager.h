#pragma once
#include "engine/data/DataAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"

class AttackEffect;

/// The scene's registry of the nine attack-effect assets that gates, magic
/// weapons, traps and the tuning screen hand to weapons.
class WeaponManager : public Behaviour {
public:
    static WeaponManager* Instance();

    AssetRef<AttackEffect> fireAttackEffect;
    AssetRef<AttackEffect> iceAttackEffect;
    AssetRef<AttackEffect> lightingAttackEffect;
    AssetRef<AttackEffect> voidAttackEffect;
    AssetRef<AttackEffect> poisonAttackEffect;
    AssetRef<AttackEffect> bleedingAttackEffect;
    AssetRef<AttackEffect> stunAttackEffect;
    AssetRef<AttackEffect> knockAttackEffect;
    AssetRef<AttackEffect> fireExplosionAttackEffect;

    /// The effect of a magic weapon of that element (empty for Physical).
    AssetRef<AttackEffect> MagicEffect(DamageType element) const;

private:
    static inline Ref<WeaponManager> _Instance;
};
