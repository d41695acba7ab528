/*
 * Passes equip and attack calls on to the held weapon, doing nothing when there is none, and
 * refreshes the player's weapon stats from the game settings every frame.
 */
#include "game/combat/WeaponController.h"

#include "engine/data/Reflect.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponData.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerCharacter.h"

void WeaponController::Init(Character* character) {
    if (::Weapon* w = weapon.Get()) w->EquipedBy(character);
}

void WeaponController::Attack() {
    if (::Weapon* w = weapon.Get()) w->Attack();
}

void WeaponController::AttackAtPoint(Vector3 point) {
    if (::Weapon* w = weapon.Get()) w->AttackAtPoint(point);
}

void WeaponController::Update() {
    ::Weapon* w = weapon.Get();
    // A weapon without an owner fails this cast as well, so the tuning starts only once Init has
    // equipped it to the player.
    if (!w || !dynamic_cast<PlayerCharacter*>(w->owner())) return;
    WeaponData* data = w->weaponData.Get();
    const GameSettings* settings = GameSettings::Instance();
    if (!data || !settings) return;
    const GameSettings::PlayerParameters& p = settings->playerParameters;
    // These four stats are overwritten every frame, so a value written to them elsewhere lasts
    // only until the next Update. The weapon's damage is not among them.
    data->stats.projectilesForwardPerShoot = p.projectileForwardLevel;
    data->stats.projectilesSpreadPerShoot = p.projectileSpreadLevel;
    data->stats.speed = p.projectileSpeed;
    data->stats.attackRate = p.weaponRate;
}

FW_REFLECT(WeaponController) { type.Field("weapon", &WeaponController::weapon); }
