/*
 * Gives the trap its fire: Awake adds the shared fire-explosion attack effect if a WeaponManager
 * exists, and Use breaks the barrel apart in flames.
 */
#include "game/level/BarrelTrap.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/combat/WeaponManager.h"

void BarrelTrap::Awake() {
    Trap::Awake();
    if (WeaponManager* effects = WeaponManager::Instance()) AddAttackEffect(effects->fireExplosionAttackEffect);
    ShowIntact();
}

void BarrelTrap::Use(Character* character) {
    Debug::Log("Barrel Trap Use");
    BreakApart(character, VFXType::Explosion_Fire);
}

FW_REFLECT(BarrelTrap) { type.Base<Trap>(); }
