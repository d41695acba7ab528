#include "game/core/GameSettings.h"

#include "engine/scene/Singleton.h"

void GameSettings::PlayerParameters::Copy(const PlayerParameters& o) {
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
    basePlayerParameters = PlayerParameters{};
    basePlayerParameters.Copy(playerParameters);
    baseCameraParameters = CameraParameters{};
    baseCameraParameters.Copy(cameraParameters);
}

void GameSettings::ResetPlayerParameters() { playerParameters.Copy(basePlayerParameters); }
