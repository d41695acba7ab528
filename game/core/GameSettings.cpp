/*
 * Holds the live tuning values and the snapshot that level changes restore. Start copies the
 * scene's values into the base records, and ResetPlayerParameters later copies the weapon and
 * arrow part back. The field tables below do double duty: they give the accepted ranges, and their
 * order decides what PlayerParameters::Copy covers.
 */
#include "game/core/GameSettings.h"

#include "engine/data/RecordFields.h"

#include "engine/scene/Singleton.h"

void GameSettings::PlayerParameters::Copy(const PlayerParameters& o) {
    // the weapon and arrow fields, as the field table lists them
    CopyFields(*this, o, "damage", "weaponRate");
}

void GameSettings::CameraParameters::Copy(const CameraParameters& o) { *this = o; }

GameSettings* GameSettings::Instance() { return FindInstance(_Instance); }

void GameSettings::Start() {
    // Copy skips the movement fields, so in the snapshot they stay at 0 and must not be used as
    // start values.
    basePlayerParameters = PlayerParameters{};
    basePlayerParameters.Copy(playerParameters);
    baseCameraParameters = CameraParameters{};
    baseCameraParameters.Copy(cameraParameters);
}

// Needs Start to have run; before that the snapshot is all zeros and would wipe the live weapon
// values.
void GameSettings::ResetPlayerParameters() { playerParameters.Copy(basePlayerParameters); }

// The ranges are what the readers can use: a value outside is reported and not taken.
FW_REFLECT(GameSettings::PlayerParameters) {
    using P = GameSettings::PlayerParameters;
    using R = FieldRange;
    // AtLeast(0) admits 0 while Above(0) does not: a damage of 0 is taken, a weaponRate of 0 is
    // refused.
    type.Field("moveSpeed", &P::moveSpeed, R::AtLeast(0))
        .Field("controlSpeed", &P::controlSpeed, R::Above(0))
        .Field("circularSpeed", &P::circularSpeed, R::Above(0))
        .Field("boundValue", &P::boundValue, R::Above(0))
        .Field("damage", &P::damage, R::AtLeast(0))
        .Field("criticalDamage", &P::criticalDamage, R::AtLeast(0))
        .Field("criticalChance", &P::criticalChance, R::Between(0, 100))
        .Field("attackSpeed", &P::attackSpeed, R::AtLeast(0))
        .Field("projectileForwardLevel", &P::projectileForwardLevel, R::AtLeast(1))
        .Field("projectileSpreadLevel", &P::projectileSpreadLevel, R::AtLeast(0))
        .Field("projectilePenetrationLevel", &P::projectilePenetrationLevel, R::AtLeast(0))
        .Field("projectileRicochetCharacterLevel", &P::projectileRicochetCharacterLevel, R::AtLeast(0))
        .Field("projectileRicochetObstacleLevel", &P::projectileRicochetObstacleLevel, R::AtLeast(0))
        .Field("projectileBurstLevel", &P::projectileBurstLevel, R::AtLeast(0))
        .Field("projectileTracking", &P::projectileTracking)
        .Field("attackInMove", &P::attackInMove)
        .Field("projectileSpeed", &P::projectileSpeed, R::Above(0))
        .Field("weaponRate", &P::weaponRate, R::Above(0));
}

FW_REFLECT(GameSettings::LevelParameters) {
    using L = GameSettings::LevelParameters;
    type.Field("moveSpeed", &L::moveSpeed).Field("damage", &L::damage).Field("attackSpeed", &L::attackSpeed);
}

FW_REFLECT(GameSettings::CameraParameters) {
    using C = GameSettings::CameraParameters;
    // Both bounds are distances, so neither is negative: a bottomBound of 2 limits the offset to
    // -2.
    type.Field("moveSpeed", &C::moveSpeed, FieldRange::Above(0))
        .Field("bottomBound", &C::bottomBound, FieldRange::AtLeast(0))
        .Field("topBound", &C::topBound, FieldRange::AtLeast(0));
}

// The snapshots are taken at start; only the live records are authored.
FW_REFLECT(GameSettings) {
    type.Field("playerParameters", &GameSettings::playerParameters)
        .Field("levelParameters", &GameSettings::levelParameters)
        .Field("cameraParameters", &GameSettings::cameraParameters)
        .Method("ResetPlayerParameters", &GameSettings::ResetPlayerParameters);
}
