/*
 * Registers the WeaponManager's bleeding effect once at Awake, skipped without a manager; Use then
 * attacks before removing itself.
 */
#include "game/level/WoodTrap.h"

#include "engine/data/Reflect.h"
#include "game/combat/WeaponManager.h"

void WoodTrap::Awake() {
    Trap::Awake();
    if (WeaponManager* effects = WeaponManager::Instance()) AddAttackEffect(effects->bleedingAttackEffect);
}

void WoodTrap::Use(Character* character) {
    Attack(character);
    SelfRemove();
}

FW_REFLECT(WoodTrap) { type.Base<Trap>(); }
