/*
 * Checks which settings come back when the changes made during a level are undone. GameSettings
 * takes a snapshot of the player and camera parameters in its first frame, and
 * ResetPlayerParameters later puts the weapon and arrow fields back to those values. The start
 * values must therefore be set before the first StepFrames; whatever is written afterwards counts
 * as a change made during play. The four movement fields and the camera parameters keep what play
 * gave them.
 */
#include "game/core/GameSettings.h"

#include "engine/scene/GameObject.h"
#include "tests/game/GameFixture.h"

namespace {
// Gives each numeric field a different value, so that a reset which mixed up two fields would fail
// a comparison. Both flags are true so that switching them off later is a visible change.
GameSettings::PlayerParameters EditorValues() {
    GameSettings::PlayerParameters p;
    p.moveSpeed = 1; p.controlSpeed = 2; p.circularSpeed = 3; p.boundValue = 4;
    p.damage = 5; p.criticalDamage = 6; p.criticalChance = 7; p.attackSpeed = 8;
    p.projectileForwardLevel = 9; p.projectileSpreadLevel = 10; p.projectilePenetrationLevel = 11;
    p.projectileRicochetCharacterLevel = 12; p.projectileRicochetObstacleLevel = 13; p.projectileBurstLevel = 14;
    p.projectileTracking = true; p.attackInMove = true; p.projectileSpeed = 15; p.weaponRate = 0.5f;
    return p;
}
class GameSettingsTest : public GameFixture {};
}  // namespace

TEST_F(GameSettingsTest, ResetRestoresWeaponAndArrowFieldsAndKeepsMovement) {
    auto* gs = Create("Settings")->AddComponent<GameSettings>();
    gs->playerParameters = EditorValues();
    gs->cameraParameters = {10, 1, 2};
    StepFrames(1);  // Start takes the snapshot

    // The snapshot holds zeros in the four movement fields.
    EXPECT_EQ(gs->basePlayerParameters.moveSpeed, 0);
    EXPECT_EQ(gs->basePlayerParameters.controlSpeed, 0);
    EXPECT_EQ(gs->basePlayerParameters.projectileForwardLevel, 9);
    EXPECT_EQ(gs->baseCameraParameters.moveSpeed, 10);

    // Gates and the tuning screen change everything during a level.
    GameSettings::PlayerParameters& p = gs->playerParameters;
    // The whole numbers 1 to 15 all move up by 20 and both flags flip, so a field the reset
    // skipped cannot pass for a restored one: damage would still read 25 instead of 5.
    p.moveSpeed = 21; p.controlSpeed = 22; p.circularSpeed = 23; p.boundValue = 24;
    p.damage = 25; p.criticalDamage = 26; p.criticalChance = 27; p.attackSpeed = 28;
    p.projectileForwardLevel = 29; p.projectileSpreadLevel = 30; p.projectilePenetrationLevel = 31;
    p.projectileRicochetCharacterLevel = 32; p.projectileRicochetObstacleLevel = 33; p.projectileBurstLevel = 34;
    p.projectileTracking = false; p.attackInMove = false; p.projectileSpeed = 35; p.weaponRate = 0.05f;
    gs->cameraParameters.moveSpeed = 40;

    gs->ResetPlayerParameters();
    // Movement is expected to stay at 21 to 24. A reset that copied the whole snapshot would fail
    // here, because it would write the snapshot's zeros into these four fields.
    GameSettings::PlayerParameters want = EditorValues();
    want.moveSpeed = 21; want.controlSpeed = 22; want.circularSpeed = 23; want.boundValue = 24;
    EXPECT_EQ(p.moveSpeed, want.moveSpeed);
    EXPECT_EQ(p.controlSpeed, want.controlSpeed);
    EXPECT_EQ(p.circularSpeed, want.circularSpeed);
    EXPECT_EQ(p.boundValue, want.boundValue);
    EXPECT_EQ(p.damage, want.damage);
    EXPECT_EQ(p.criticalDamage, want.criticalDamage);
    EXPECT_EQ(p.criticalChance, want.criticalChance);
    EXPECT_EQ(p.attackSpeed, want.attackSpeed);
    EXPECT_EQ(p.projectileForwardLevel, want.projectileForwardLevel);
    EXPECT_EQ(p.projectileSpreadLevel, want.projectileSpreadLevel);
    EXPECT_EQ(p.projectilePenetrationLevel, want.projectilePenetrationLevel);
    EXPECT_EQ(p.projectileRicochetCharacterLevel, want.projectileRicochetCharacterLevel);
    EXPECT_EQ(p.projectileRicochetObstacleLevel, want.projectileRicochetObstacleLevel);
    EXPECT_EQ(p.projectileBurstLevel, want.projectileBurstLevel);
    EXPECT_EQ(p.projectileTracking, want.projectileTracking);
    EXPECT_EQ(p.attackInMove, want.attackInMove);
    EXPECT_EQ(p.projectileSpeed, want.projectileSpeed);
    EXPECT_EQ(p.weaponRate, want.weaponRate);
    EXPECT_EQ(gs->cameraParameters.moveSpeed, 40);  // no reset touches the camera parameters

    // The snapshot is taken once: a second reset gives the same start values.
    p.projectileForwardLevel = 50;
    gs->ResetPlayerParameters();
    EXPECT_EQ(p.projectileForwardLevel, 9);
}
