/*
 * Checks where the game camera stands, where it looks and which phase it is in while it follows a
 * target, snaps, smooths its way or takes a boss view. GameCameraTest uses a bare camera and a
 * plain transform as target; FixedBossViewTest puts the player's camera into a level with a boss
 * arena. Tests usually set the offsets, call ResetCamera to snap to a known place, then change
 * something and step time until the camera settles. Two parameterised suites cover the follow
 * offsets of the phases and the turn towards a boss.
 */
#include "game/player/GameCamera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/core/GameCore.h"
#include "game/core/LevelController.h"
#include "game/level/BossArea.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class GameCameraTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        cam = Create("Camera")->AddComponent<GameCamera>();
        target = Create("Target")->transform();
        cam->baseOffset = {0, 10, -8};
        // The view is pitched by half of this angle, so 40 shows as 20 degrees below the horizon.
        cam->baseRotation = {40, 0, 0};
    }
    /// Degrees the view looks below the horizon.
    float Pitch() const {
        // Compares the drop with the horizontal length of the forward vector, so the result holds
        // for every heading. A forward of (0, -0.342, 0.940) gives 20 degrees.
        Vector3 f = cam->transform()->forward();
        return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
    }
    GameCamera* cam = nullptr;
    Transform* target = nullptr;
};

TEST_F(GameCameraTest, FollowingWithoutATargetLeavesTheCameraAlone) {
    cam->transform()->SetPosition({1, 2, 3});
    // Follow is on, so the missing target alone has to keep the camera where it was put.
    cam->Follow = true;
    StepFrames(30);
    ExpectNear(cam->transform()->position(), {1, 2, 3});
}

TEST_F(GameCameraTest, HeightIsTheOffsetsHeightWhateverTheTargets) {
    // The target's height of 3 is not added: the camera stays at 10, not 13, while z follows as 20
    // - 8 = 12.
    target->SetPosition({0, 3, 20});
    cam->Target = target;
    cam->ResetCamera();
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 10.0f);
    StepSeconds(3);
    ExpectNear(cam->transform()->position(), {0, 10, 12});
}

TEST_F(GameCameraTest, OffsetTurnsWithTheTargetsHorizontalAxes) {
    target->SetPosition({5, 0, 5});
    target->SetForward({1, 0, 0});
    // The target faces +x, so its right is -z. Two to the right and 8 behind become (-8, 10, -2),
    // and from (5, 0, 5) the camera lands at (-3, 10, 3).
    cam->baseOffset = {2, 10, -8};
    cam->Target = target;
    cam->ResetCamera();
    ExpectNear(cam->offset, {-8, 10, -2});
    ExpectNear(cam->transform()->position(), {-3, 10, 3});
    // the view: the target's forward, pitched by half the angle about the
    // camera's own right axis (which turns with the camera as it follows)
    StepSeconds(1);
    EXPECT_NEAR(Pitch(), 20.0f, 1e-2f);
    EXPECT_GT(cam->transform()->forward().x, 0.9f);
}

TEST_F(GameCameraTest, ResetSnapsFollowsAndSetsTheGameplayPhase) {
    // The phase and the smoothing start away from their reset values, so the checks below show
    // that ResetCamera wrote them.
    cam->state = CameraState::Chest;
    cam->lerpPositionMultiplier = 0.5f;
    cam->basePosition = {7, 7, 7};
    cam->ResetCamera();  // no target: the base position, facing +z
    ExpectNear(cam->transform()->position(), {7, 7, 7});
    ExpectNear(cam->transform()->forward(), {0, 0, 1});
    EXPECT_EQ(cam->state, CameraState::Gameplay);
    EXPECT_TRUE(cam->Follow);
    EXPECT_TRUE(cam->FocusOnTarget);
    EXPECT_FLOAT_EQ(cam->lerpPositionMultiplier, 0.1f);
    EXPECT_FLOAT_EQ(cam->lerpRotationMultiplier, 0.1f);
    EXPECT_TRUE(log->Contains("ResetCamera()"));
}

TEST_F(GameCameraTest, SmoothingCoversAboutSixtyPercentInOneSmoothingTimeAndNeverOvershoots) {
    cam->Target = target;
    cam->ResetCamera();
    // The move has to start from rest; speed left from before would change the share covered in
    // the first 0.1 s. That time equals the position smoothing set by ResetCamera.
    cam->velocityP = Vector3::zero();
    const float x0 = cam->transform()->position().x;
    target->SetPosition({1, 0, 0});
    StepSeconds(0.1f);
    const float covered = cam->transform()->position().x - x0;
    EXPECT_GT(covered, 0.55f);
    EXPECT_LT(covered, 0.65f);
    // Looks after every frame, because an overshoot that swings back would not show in the final
    // position.
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        ASSERT_LE(cam->transform()->position().x, 1.0f + 1e-6f);
    }
    EXPECT_NEAR(cam->transform()->position().x, 1.0f, 1e-3f);
}

struct PhaseCase {
    CameraState state;
    Vector3 expectedGoal;  // target at (0, 0, 50) facing +z
};

class CameraPhases : public GameCameraTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(CameraPhases, EachPhaseFollowsFromItsOwnOffset) {
    // Each offset differs from the others, so a phase that used the wrong one would end at another
    // goal.
    cam->startOffset = {9, 4, -3};  // x is not used
    cam->finishOffset = {1, 6, -5};
    cam->boss3DOffset = {-2, 12, -9};
    target->SetPosition({0, 0, 50});
    cam->Target = target;
    cam->ResetCamera();
    // Taken right after the snap, so phases that leave the view alone can be compared with it
    // later.
    const Vector3 view = cam->transform()->forward();
    // Set after ResetCamera, which would put the phase back to Gameplay and the smoothing back to
    // 0.1.
    cam->state = GetParam().state;
    cam->lerpPositionMultiplier = 0.05f;
    StepSeconds(2);
    ExpectNear(cam->transform()->position(), GetParam().expectedGoal);
    if (GetParam().state == CameraState::Start || GetParam().state == CameraState::Boss)
        ExpectNear(cam->transform()->forward(), view);  // these phases leave the view alone
}

// Each goal is the phase's offset added to the target at z = 50: Chest takes the finish offset,
// (1, 6, -5) to (1, 6, 45). Start and Boss share the start offset with x dropped, (0, 4, -3) to
// (0, 4, 47).
INSTANTIATE_TEST_SUITE_P(Cases, CameraPhases,
                         ::testing::Values(PhaseCase{CameraState::Gameplay, {0, 10, 42}},
                                           PhaseCase{CameraState::Chest, {1, 6, 45}},
                                           PhaseCase{CameraState::Boss3D, {-2, 12, 41}},
                                           PhaseCase{CameraState::Start, {0, 4, 47}},
                                           PhaseCase{CameraState::Boss, {0, 4, 47}}));

// No target and no frame are needed here, since the calls themselves write the phase and the
// smoothing.
TEST_F(GameCameraTest, BossAndChestViewsSetTheirSmoothing) {
    cam->SetBossCamera();
    EXPECT_EQ(cam->state, CameraState::Boss3D);
    EXPECT_FLOAT_EQ(cam->lerpPositionMultiplier, 0.075f);
    EXPECT_FLOAT_EQ(cam->lerpRotationMultiplier, 0.1f);
    EXPECT_TRUE(cam->Follow);
    EXPECT_TRUE(cam->FocusOnTarget);
    cam->SetChestCamera();
    EXPECT_EQ(cam->state, CameraState::Chest);
    EXPECT_FLOAT_EQ(cam->lerpPositionMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(cam->lerpRotationMultiplier, 0.5f);
}

/// A level with a boss arena, loaded as the flow's current level.
class FixedBossViewTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Spawns the player first, as the camera's target below is the controller.
        BuildAndSpawn();
        GameObject* coreObject = Create("GameCore");
        core = coreObject->AddComponent<GameCore>();
        GameObject* level = Create("Level");
        GameObject* arena = GameObject::Create("Arena", level->transform());
        arena->transform()->SetPosition({0, 0, 120});
        auto* area = arena->AddComponent<BossArea>();
        auto* lc = level->AddComponent<LevelController>();
        lc->bossArea = area;
        // The area is linked before the level becomes current and before a frame runs, so the
        // level is complete when it starts.
        core->CurrentLevel = lc;
        // Added to the arena at z = 120, this puts the fixed view at (0, 14, 108).
        camera->bossOffset = {0, 14, -12};
        camera->bossEulerAngles = {45, 0, 0};
        camera->Target = controller->transform();
        StepFrames(2);  // the level starts: its path goes to the controller, the camera snaps behind
        levelObject = level;
    }
    /// A boss of the level standing at `at`.
    Character* Boss(Vector3 at) {
        // Being a child of the level and flagged isBoss is all that ties the boss to the camera;
        // no test hands it over.
        GameObject* go = GameObject::Create("Boss", levelObject->transform());
        go->transform()->SetPosition(at);
        auto* boss = go->AddComponent<Character>();
        boss->isBoss = true;
        return boss;
    }
    /// Degrees the view is turned from +z about world up (to +x positive).
    float Heading() const {
        const Vector3 f = camera->transform()->forward();
        // x comes first so that +z reads as 0: a forward with x = 8 and z = 32 gives 14.04
        // degrees.
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    GameCore* core = nullptr;
    GameObject* levelObject = nullptr;
};

TEST_F(FixedBossViewTest, ChoosingTheFixedViewMovesTheCameraToTheArenaInOneSecond) {
    camera->EnableBoss3DCamera(false);
    EXPECT_EQ(camera->state, CameraState::Boss);
    EXPECT_FALSE(camera->Follow);
    EXPECT_FALSE(camera->FocusOnTarget);
    StepSeconds(0.5f);
    const float z = camera->transform()->position().z;
    // Wide bounds for the halfway point: they tell a gradual move from a jump without fixing its
    // easing.
    EXPECT_GT(z, 20.0f);
    EXPECT_LT(z, 100.0f);
    StepSeconds(0.55f);
    ExpectNear(camera->transform()->position(), {0, 14, 108});
    ExpectNear(camera->endBossPosition, {0, 14, 108});
    ExpectNear(camera->transform()->forward(), camera->bossVector);
    // The fixed view uses its full 45 degrees, unlike the following views, which halve theirs.
    EXPECT_NEAR(camera->bossVector.y, -std::sin(45 * Mathf::Deg2Rad), 1e-3f);
}

TEST_F(FixedBossViewTest, BossFightWithTheFixedViewChosenLooksAtTheArena) {
    camera->EnableBoss3DCamera(false);
    camera->ResetCamera();  // a reset stops the placement under way
    StepSeconds(1.2f);
    // Still near the start after more than the whole second of the placement, so the reset did
    // stop it.
    EXPECT_LT(camera->transform()->position().z, 20.0f);

    // The earlier choice outlives the reset: SetBossCamera takes the fixed view again instead of
    // Boss3D.
    camera->SetBossCamera();
    EXPECT_EQ(camera->state, CameraState::Boss);
    StepSeconds(1.1f);
    ExpectNear(camera->transform()->position(), {0, 14, 108});

    // Moves the figure off the middle so that the zero offset below proves that choosing the
    // following view brings it back.
    figure()->transform()->SetLocalPosition({1, 0, 2});
    camera->EnableBoss3DCamera(true);
    EXPECT_EQ(camera->state, CameraState::Boss3D);
    EXPECT_TRUE(camera->Follow);
    EXPECT_EQ(offset(), Vector3::zero());
    camera->SetBossCamera();
    EXPECT_EQ(camera->state, CameraState::Boss3D);
}

// The archer (the controller, facing +z on its path) with the following
// view 16 behind and 24 up: a boss 8 to its right and 16 ahead stands
// atan(8 / 32) = 14.04 degrees right of that spot's forward.
struct FramingCase {
    const char* name;
    float framing;
    bool bossDead;
    float heading;
};

class BossFraming : public FixedBossViewTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(BossFraming, FollowingBossViewTurnsByItsShareOfTheBossesBearing) {
    camera->boss3DOffset = {0, 24, -16};
    // Halved like the other following views, hence the 40 degrees in the pitch check.
    camera->boss3DRotation = {80, 0, 0};
    camera->boss3DFraming = GetParam().framing;
    const Vector3 archer = controller->transform()->position();
    Character* boss = Boss(archer + Vector3{8, 0, 16});
    boss->isDead = GetParam().bossDead;
    camera->SetBossCamera();
    // Time enough for both the place and the turn to settle; the tolerances cover what smoothing
    // leaves over.
    StepSeconds(2);
    EXPECT_NEAR(Heading(), GetParam().heading, 0.2f);
    ExpectNear(camera->transform()->position(), {archer.x, 24, archer.z - 16}, 1e-2f);  // the place stays behind the archer
    EXPECT_NEAR(-camera->transform()->forward().y, std::sin(40 * Mathf::Deg2Rad), 1e-2f);

    // the boss dies: the view turns back along the archer's forward
    boss->isDead = true;
    StepSeconds(2);
    EXPECT_NEAR(Heading(), 0.0f, 0.2f);
}

// Half takes 0.5 x 14.04 = 7.02 degrees and Whole the full bearing, while a dead boss counts for
// nothing from the start. The row names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BossFraming,
                         ::testing::Values(FramingCase{"Half", 0.5f, false, 7.02f},
                                           FramingCase{"Whole", 1.0f, false, 14.04f},
                                           FramingCase{"Off", 0.0f, false, 0.0f},
                                           FramingCase{"DeadBoss", 0.5f, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
