/*
 * Holds the tunable play values and can undo what a run has changed in the weapon and arrow part.
 * Start copies the scene's values into the base records; the live records change during play, and
 * ResetPlayerParameters, which GameCore calls while one level replaces another, copies the
 * player's base values back. Both directions use the same Copy, so exactly the fields it lists are
 * reset.
 */
#include "game/core/GameSettings.h"

#include "engine/data/Reflect.h"

#include "engine/scene/Singleton.h"

void GameSettings::PlayerParameters::Copy(const PlayerParameters& o) {
    // A new weapon or arrow field has to be added here as well, or its power-ups would carry over
    // into the next level.
    damage = o.damage;
    criticalDamage = o.criticalDamage;
    criticalChance = o.criticalChance;
    attackSpeed = o.attackSpeed;
    projectileForwardLevel = o.projectileForwardLevel;
    projectileSpreadLevel = o.projectileSpreadLevel;
    projectilePenetrationLevel = o.projectilePenetrationLevel;
    projectileRicochetCharacterLevel = o.projectileRicochetCharacterLevel;
    projectileRicochetObstacleLevel = o.projectileRicochetObstacleLevel;
    projectileBurstLevel = o.projectileBurstLevel;
    projectileTracking = o.projectileTracking;
    attackInMove = o.attackInMove;
    projectileSpeed = o.projectileSpeed;
    weaponRate = o.weaponRate;
}

void GameSettings::CameraParameters::Copy(const CameraParameters& o) {
    moveSpeed = o.moveSpeed;
    bottomBound = o.bottomBound;
    topBound = o.topBound;
}

GameSettings* GameSettings::Instance() { return FindInstance(_Instance); }

void GameSettings::Start() {
    // Emptied first, so the four movement fields of the snapshot are 0. The snapshot must
    // therefore go back through Copy and not by plain assignment, which would set the live
    // movement values to 0.
    basePlayerParameters = PlayerParameters{};
    basePlayerParameters.Copy(playerParameters);
    baseCameraParameters = CameraParameters{};
    baseCameraParameters.Copy(cameraParameters);
}

// With damage 10 at start and 25 after a gate, this gives 10 again. Start must have run before,
// since an unfilled snapshot holds zeros. Camera and level parameters keep their changes.
void GameSettings::ResetPlayerParameters() { playerParameters.Copy(basePlayerParameters); }

FW_REFLECT(GameSettings::PlayerParameters) {
    using P = GameSettings::PlayerParameters;
    // The movement fields are authored like the rest, although Copy leaves them out.
    type.Field("moveSpeed", &P::moveSpeed)
        .Field("controlSpeed", &P::controlSpeed)
        .Field("circularSpeed", &P::circularSpeed)
        .Field("boundValue", &P::boundValue)
        .Field("damage", &P::damage)
        .Field("criticalDamage", &P::criticalDamage)
        .Field("criticalChance", &P::criticalChance)
        .Field("attackSpeed", &P::attackSpeed)
        .Field("projectileForwardLevel", &P::projectileForwardLevel)
        .Field("projectileSpreadLevel", &P::projectileSpreadLevel)
        .Field("projectilePenetrationLevel", &P::projectilePenetrationLevel)
        .Field("projectileRicochetCharacterLevel", &P::projectileRicochetCharacterLevel)
        .Field("projectileRicochetObstacleLevel", &P::projectileRicochetObstacleLevel)
        .Field("projectileBurstLevel", &P::projectileBurstLevel)
        .Field("projectileTracking", &P::projectileTracking)
        .Field("attackInMove", &P::attackInMove)
        .Field("projectileSpeed", &P::projectileSpeed)
        .Field("weaponRate", &P::weaponRate);
}

FW_REFLECT(GameSettings::LevelParameters) {
    using L = GameSettings::LevelParameters;
    type.Field("moveSpeed", &L::moveSpeed).Field("damage", &L::damage).Field("attackSpeed", &L::attackSpeed);
}

FW_REFLECT(GameSettings::CameraParameters) {
    using C = GameSettings::CameraParameters;
    type.Field("moveSpeed", &C::moveSpeed).Field("bottomBound", &C::bottomBound).Field("topBound", &C::topBound);
}

// The snapshots are taken at start; only the live records are authored.
FW_REFLECT(GameSettings) {
    type.Field("playerParameters", &GameSettings::playerParameters)
        .Field("levelParameters", &GameSettings::levelParameters)
        .Field("cameraParameters", &GameSettings::cameraParameters)
        .Method("ResetPlayerParameters", &GameSettings::ResetPlayerParameters);
}
