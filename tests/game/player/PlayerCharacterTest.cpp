/*
 * Checks how the archer picks, keeps and drops its target, turns and leans, reacts to a stun and
 * moves sideways on its path. The fixture adds stats to the figure's template, spawns the player
 * and sets a view of 90 degrees and 20 units with slide controls. Enemies are placed by distance
 * and angle from the path direction, and stepping frames lets the archer search. The movement
 * tests call Move and EnableMove directly and read the result at once.
 */
#include "game/player/PlayerCharacter.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/CharacterData.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class PlayerCharacterTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The archer's stats, so that it can be stunned.
        auto* data = FigureTemplate()->AddComponent<CharacterData>();
        data->stats.health = 100;
        // The stats have to be on the template and linked before BuildAndSpawn, because the figure
        // is made from it.
        FigureTemplate()->GetComponent<PlayerCharacter>()->_characterData = data;
        BuildAndSpawn();
        figure()->fovAngle = 90;
        figure()->fovRadius = 20;
        figure()->AttackEnabled = true;
        controller->ChangeControls(ControlType::Slide);
    }

    /// An enemy at distance units, degrees off the path direction (+z), at
    /// the figure's height (the figure stands at z = 10, 5 % of the path).
    Character* Enemy(const char* name, float distance, float degrees) {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer("Enemy");
        // The sine goes to x and the cosine to z, so 0 is straight ahead and positive angles lie
        // to the right: 5 units at 46 degrees is about (3.60, 0, 3.47).
        const float r = degrees * Mathf::Deg2Rad;
        go->transform()->SetPosition(figure()->transform()->position() +
                                     Vector3(std::sin(r) * distance, 0, std::cos(r) * distance));
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        return go->AddComponent<Character>();
    }
    // DeltaAngle brings the yaw into a signed range, so a slight turn to the left reads as -10 and
    // not 350.
    float LocalYaw() const { return Mathf::DeltaAngle(0, figure()->transform()->localEulerAngles().y); }
};

TEST_F(PlayerCharacterTest, ConeIsHalfTheViewAngleEachSideOfThePath) {
    // The 90 degree view reaches 45 to each side, so 46 falls just outside and -44 just inside.
    Character* wide = Enemy("Wide", 5, 46);  // nearer, but outside
    Character* inside = Enemy("Inside", 8, -44);
    StepFrames(1);
    EXPECT_EQ(figure()->Target.Get(), inside);
    EXPECT_TRUE(figure()->TargetInFOV(inside->transform()));
    EXPECT_FALSE(figure()->TargetInFOV(wide->transform()));
}

TEST_F(PlayerCharacterTest, ConeFollowsThePathNotTheFigure) {
    Character* ahead = Enemy("Ahead", 6, 0);
    figure()->transform()->SetForward({1, 0, 0});  // the archer looks right; the path still runs ahead
    EXPECT_TRUE(figure()->TargetInFOV(ahead->transform()));
    // Straight ahead but half a unit beyond the radius of 20.
    Character* far = Enemy("Far", 20.5f, 0);
    EXPECT_FALSE(figure()->TargetInFOV(far->transform()));
}

TEST_F(PlayerCharacterTest, NearestLivingEnemyWinsAndTheFirstFoundBreaksATie) {
    // The nearest of all, so it would win if dead enemies were not passed over.
    Character* dead = Enemy("Dead", 2, 0);
    dead->isDead = true;
    // Created before its mirror image at the same distance, and this order decides the tie.
    Character* first = Enemy("First", 6, 20);
    Enemy("Second", 6, -20);
    Enemy("Farther", 9, 0);
    StepFrames(1);
    EXPECT_EQ(figure()->Target.Get(), first);
}

TEST_F(PlayerCharacterTest, TargetStaysWhileInViewAndIsDroppedTheFrameItLeaves) {
    Character* a = Enemy("A", 10, 10);
    StepFrames(1);
    ASSERT_EQ(figure()->Target.Get(), a);
    Character* nearer = Enemy("Nearer", 3, 0);
    StepFrames(1);
    EXPECT_EQ(figure()->Target.Get(), a);  // a nearer enemy does not replace it

    const Vector3 at = figure()->transform()->position();
    // About 83 degrees off the path yet still within the radius, so the angle is what drops it.
    a->transform()->SetPosition(at + Vector3(8, 0, 1));  // walked out of the cone
    StepFrames(1);
    EXPECT_FALSE(figure()->Target);
    // Dropping and searching take separate frames: the first leaves no target, and the next finds
    // the nearer enemy.
    StepFrames(1);
    EXPECT_EQ(figure()->Target.Get(), nearer);

    nearer->isDead = true;  // a dead target is replaced at the next update
    a->transform()->SetPosition(at + Vector3(0, 0, 12));
    StepFrames(1);
    EXPECT_EQ(figure()->Target.Get(), a);
}

TEST_F(PlayerCharacterTest, NoSearchWhileAttackIsOff) {
    figure()->AttackEnabled = false;
    // Well inside the cone, so the switch alone keeps the archer from finding it.
    Enemy("A", 5, 0);
    StepFrames(3);
    EXPECT_FALSE(figure()->Target);
}

TEST_F(PlayerCharacterTest, TurnsToItsTargetAboutTheVerticalOnly) {
    Character* high = Enemy("High", 6, 60);
    high->transform()->SetPosition(high->transform()->position() + Vector3(0, 4, 0));
    // Opens the view to 90 degrees on each side, as an enemy at 60 would lie outside the usual 45.
    figure()->fovAngle = 180;
    StepSeconds(1);
    ASSERT_EQ(figure()->Target.Get(), high);
    const Vector3 f = figure()->transform()->forward();
    // The enemy stands 4 units higher, but the forward stays level and x reaches sin 60 = 0.866.
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.x, std::sin(60 * Mathf::Deg2Rad), 1e-2f);
    EXPECT_EQ(figure()->state, CharacterState::Attack);
}

TEST_F(PlayerCharacterTest, StunnedArcherActsOnlyWhenItMayShootWhileRunning) {
    Enemy("A", 5, 0);
    CharacterData::StatModifier stun;
    stun.disabled = true;
    for (bool attackInMove : {false, true}) {
        settings->playerParameters.attackInMove = attackInMove;
        // Emptied for each round, so a target found afterwards comes from a search made during the
        // stun.
        figure()->Target = nullptr;
        figure()->characterData()->AddTimedModifier(stun, 10, "Stun");
        ASSERT_TRUE(figure()->isDisabled());
        StepFrames(2);
        EXPECT_EQ(static_cast<bool>(figure()->Target), attackInMove);
    }
}

TEST_F(PlayerCharacterTest, StunStopsThePathAndItsEndResumesASteeredArcher) {
    controller->StartMove();
    CharacterData::StatModifier stun;
    stun.disabled = true;
    figure()->characterData()->AddTimedModifier(stun, 0.5f, "Stun");
    // Read without stepping a frame: the stun stops the path as soon as it is added.
    EXPECT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_FALSE(figure()->MoveEnabled);  // the stop also stands the archer still
    const Vector3 at = offset();
    figure()->Move({1, 0, 0});  // a stunned archer ignores steering
    EXPECT_EQ(offset(), at);
    // Steering is switched on again during the stun; once its 0.5 s have passed, the path must run
    // at full speed.
    figure()->EnableMove(true);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kMoveSpeed);
}

TEST_F(PlayerCharacterTest, LeansIntoTheSteeringExceptUnderTheJoystick) {
    // Points to the right in both halves of the test, so the difference in yaw comes from the
    // controls alone.
    figure()->direction = {1, 0, 0};
    controller->ChangeControls(ControlType::Joystick);
    StepFrames(5);
    EXPECT_NEAR(LocalYaw(), 0.0f, 1e-3f);

    controller->ChangeControls(ControlType::Slide);
    StepFrames(1);  // one tenth-and-a-bit of the way to 90 degrees right
    EXPECT_NEAR(LocalYaw(), 90.0f * kFrame * kControlSpeed, 0.05f);
    StepSeconds(2);
    EXPECT_GT(LocalYaw(), 40.0f);  // the lean settles where the leaned frame's sideways share balances
    EXPECT_LT(LocalYaw(), 90.0f);
}

TEST_F(PlayerCharacterTest, MoveEnableSwitchesShootingUnlessItMayShootWhileRunning) {
    Character* a = Enemy("A", 5, 0);
    struct Case {
        bool attackInMove, enable, attack, keepsTarget;
    };
    // When shooting on the run is not allowed, enabling movement turns attack off and drops the
    // target, and disabling it turns attack on. When it is allowed, attack stays on and the target
    // is kept either way.
    for (Case c : {Case{false, true, false, false}, Case{false, false, true, true}, Case{true, true, true, true},
                   Case{true, false, true, true}}) {
        settings->playerParameters.attackInMove = c.attackInMove;
        // Set again for every case, since the first one drops the target. The sideways direction
        // makes its reset to the path's forward visible.
        figure()->Target = a;
        figure()->direction = {1, 0, 0};
        figure()->EnableMove(c.enable);
        EXPECT_EQ(figure()->MoveEnabled, c.enable);
        EXPECT_EQ(figure()->AttackEnabled, c.attack);
        EXPECT_EQ(figure()->Target.Get() == a, c.keepsTarget);
        if (!c.keepsTarget) {
            EXPECT_EQ(figure()->direction, controller->transform()->forward());
        }
    }
}

TEST_F(PlayerCharacterTest, SlideStepStopsAtTheBound) {
    figure()->transform()->SetLocalPosition({kBound, 0, 0});
    // The outward step leaves the figure at the bound but still records the direction; the inward
    // one moves it by a single frame's step.
    figure()->Move({1, 0, 0});
    EXPECT_FLOAT_EQ(offset().x, kBound);
    EXPECT_EQ(figure()->direction, Vector3(1, 0, 0));
    figure()->Move({-1, 0, 0});
    EXPECT_NEAR(offset().x, kBound - kFrame * kControlSpeed, 1e-5f);
}

TEST_F(PlayerCharacterTest, SlideStepOnACurveMovesAcrossThePathNotAlongIt) {
    controller->transform()->SetRotation(Quaternion::Euler(0, 30, 0));  // a bend in the path
    const Vector3 right = controller->transform()->right();
    // The path's right is about (0.866, 0, -0.5) in the world. Used as a local step without
    // conversion, it would push z off zero; instead all 15 steps add up in x.
    for (int i = 0; i < 15; ++i) figure()->Move(right);
    EXPECT_NEAR(offset().z, 0.0f, 1e-5f);
    EXPECT_NEAR(offset().x, 15 * kFrame * kControlSpeed, 1e-4f);
}

}  // namespace
