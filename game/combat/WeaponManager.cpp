/*
 * Maps a damage type to the effect asset that a magic weapon carries, and lists the nine asset
 * fields for reflection so that scene data can fill them.
 */
#include "game/combat/WeaponManager.h"

#include "engine/data/Reflect.h"
#include "engine/scene/Singleton.h"
#include "game/combat/AttackEffect.h"

WeaponManager* WeaponManager::Instance() { return FindInstance(_Instance); }

AssetRef<AttackEffect> WeaponManager::MagicEffect(DamageType element) const {
    switch (element) {
        case DamageType::Fire: return fireAttackEffect;
        case DamageType::Ice: return iceAttackEffect;
        case DamageType::Lighting: return lightingAttackEffect;
        case DamageType::Void: return voidAttackEffect;
        case DamageType::Poison: return poisonAttackEffect;
        case DamageType::Physical: break;
    }
    // Physical ends up here, as does a value outside the enum, so callers must expect an empty
    // reference. The bleeding, stun, knock and fire explosion effects have no case in the switch
    // and are reached through their public fields.
    return {};
}

FW_REFLECT(WeaponManager) {
    type.Field("fireAttackEffect", &WeaponManager::fireAttackEffect)
        .Field("iceAttackEffect", &WeaponManager::iceAttackEffect)
        .Field("lightingAttackEffect", &WeaponManager::lightingAttackEffect)
        .Field("voidAttackEffect", &WeaponManager::voidAttackEffect)
        .Field("poisonAttackEffect", &WeaponManager::poisonAttackEffect)
        .Field("bleedingAttackEffect", &WeaponManager::bleedingAttackEffect)
        .Field("stunAttackEffect", &WeaponManager::stunAttackEffect)
        .Field("knockAttackEffect", &WeaponManager::knockAttackEffect)
        .Field("fireExplosionAttackEffect", &WeaponManager::fireExplosionAttackEffect);
}
