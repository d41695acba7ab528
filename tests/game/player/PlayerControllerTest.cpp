/*
 * Checks how the controller spawns its figure, steers it inside a box carried along a path, and
 * walks to a boss circle. The first tests use a bare controller; the later ones take the wired
 * objects of PlayerFixture, feed them through the stick or MoveDelta, step frames, and read back
 * the figure's local offset, its switches and the path speed. That offset is relative to the
 * controller, so it changes both when the figure moves and when the path carries the controller
 * on. Tests that steer by stick set ControlEnabled and choose the scheme first.
 */
#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/BossArea.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// Compares axis by axis with EXPECT, so a mismatch names the axis and the test still runs on to
// its later checks.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PlayerControllerTest : public GameFixture {
protected:
    // The place off the origin tells a figure spawned at the controller from one spawned at the
    // world origin. No PathFollower is added, which the test without a follower relies on.
    PlayerController* MakeController() {
        GameObject* go = Create("PlayerController");
        go->transform()->SetPosition({0, 0, 5});
        return go->AddComponent<PlayerController>();
    }
};

TEST_F(PlayerControllerTest, SpawnCopiesTheTemplateOntoTheController) {
    PlayerController* pc = MakeController();
    Scene store(Scene::Kind::Dormant);
    GameObject* tmpl = store.CreateGameObject("Hero");
    // Differs from the controller's (0, 0, 5), so the position check below fails if the copy keeps
    // (3, 0, 0), either as a world place or as a local offset, which would give (3, 0, 5).
    tmpl->transform()->SetPosition({3, 0, 0});
    tmpl->AddComponent<PlayerCharacter>();
    pc->characterTemplate = tmpl;

    pc->SpawnCharacter();
    ASSERT_TRUE(pc->character);
    EXPECT_NE(pc->character->gameObject(), tmpl);
    EXPECT_EQ(pc->character->transform()->parent(), pc->transform());
    EXPECT_EQ(pc->character->transform()->position(), Vector3(0, 0, 5));
    EXPECT_EQ(pc->character->playerController.Get(), pc);

    // a second spawn replaces the first figure at the end of the frame
    Ref<PlayerCharacter> first = pc->character;
    pc->SpawnCharacter();
    // The Ref reads false once its object is destroyed, and that waits for the frame to end, so
    // the check has to come after this step.
    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(pc->character);
}

TEST_F(PlayerControllerTest, TemplateWithoutPlayerCharacterStillGivesAFigure) {
    PlayerController* pc = MakeController();
    Scene store(Scene::Kind::Dormant);
    // There is no PlayerCharacter to copy here, so the spawn has to supply one itself; the figure
    // keeps the template's name, and the log says which template lacked it.
    pc->characterTemplate = store.CreateGameObject("Statue");
    pc->SpawnCharacter();
    ASSERT_TRUE(pc->character);
    EXPECT_EQ(pc->character->gameObject()->name, "Statue");
    EXPECT_TRUE(log->Contains("SpawnCharacter: the character template 'Statue' has no PlayerCharacter"));
}

TEST_F(PlayerControllerTest, WithoutAFollowerTheLevelCountsAsTravelled) {
    PlayerController* pc = MakeController();
    EXPECT_EQ(pc->GetPathPercent(), 1.0f);
    pc->SetPathSpeed(5);  // nothing to drive: no effect, no crash
    EXPECT_EQ(pc->pathSpeed(), 0.0f);
}

class SteeringTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildAndSpawn();
        controller->ControlEnabled = true;
        // The controller is already created with this scheme, so the call is not there to change
        // the value: it runs the switching code, which sets touch input and the stick to match.
        controller->ChangeControls(ControlType::Joystick);
    }
};

// h and v are shares of the base radius; moves tells on which side of h * h + v * v = 0.05 the
// case lies.
struct StickCase {
    float h, v;
    bool moves;
};

class StickThreshold : public SteeringTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickThreshold, SquaredLengthFromFiveHundredthsMoves) {
    const StickCase c = GetParam();
    HoldStick(c.h, c.v);
    StepFrames(1);
    EXPECT_NEAR(controller->inputSqrMagnitude, c.h * c.h + c.v * c.v, 1e-4f);
    EXPECT_EQ(controller->stoped, !c.moves);
    EXPECT_EQ(figure()->MoveEnabled, c.moves);
    if (c.moves) {
        // The deflection scales the speed and is not stretched to full length: 0.23 gives 0.23 *
        // 10 = 2.3 units/s, here for one frame.
        EXPECT_NEAR(offset().x, c.h * kFrame * kControlSpeed, 1e-4f);
        EXPECT_NEAR(offset().z, c.v * kFrame * kControlSpeed, 1e-4f);
        EXPECT_EQ(figure()->state, CharacterState::Run);
    } else {
        ExpectNear(offset(), Vector3::zero());
    }
    // moving or resting, the path runs at its normal speed inside the box
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kMoveSpeed);
}

// Pairs close to both sides of 0.05: 0.23 squared is 0.0529 and moves, 0.22 squared is 0.0484 and
// rests. The diagonals show that the axes are summed: (-0.2, 0.11) gives 0.0521 and moves, though
// 0.2 squared alone is 0.04, while (0.15, -0.15) gives 0.045 and rests.
INSTANTIATE_TEST_SUITE_P(Cases, StickThreshold,
                         ::testing::Values(StickCase{0.23f, 0.0f, true}, StickCase{0.22f, 0.0f, false},
                                           StickCase{-0.2f, 0.11f, true}, StickCase{0.0f, 0.0f, false},
                                           StickCase{0.15f, -0.15f, false}));

TEST_F(SteeringTest, FrontLimitRunsThePathAtTheSteeringSpeed) {
    HoldStick(0, 1);
    // At 10 units/s the 2.5 units to the front limit take a quarter of a second; for the rest the
    // figure is held there. As it can get no further inside the box, the path takes over the
    // steering speed, 10 instead of 6.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(offset().z, kTop);
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kControlSpeed);

    HoldStick(0, -1);  // back into the box
    StepFrames(1);
    EXPECT_LT(offset().z, kTop);
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kMoveSpeed);

    StepSeconds(1);  // at the rear limit the path speed is left as it was
    EXPECT_FLOAT_EQ(offset().z, -kBottom);
    // Neither 6 nor 10, the speeds the other rules set, so it survives the next frame only if the
    // rear limit writes nothing.
    controller->SetPathSpeed(1.25f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(controller->pathSpeed(), 1.25f);
}

TEST_F(SteeringTest, SidewaysOffsetStaysInsideTheBoundUnderJoystickAndSlide) {
    HoldStick(1, 0);
    // Checked after each frame and not just at the end, so an overshoot that is corrected a frame
    // later still fails. At full deflection the 3 units take 0.3 s.
    for (int i = 0; i < 90; ++i) {
        StepFrames(1);
        ASSERT_LE(std::fabs(offset().x), kBound);
    }
    EXPECT_FLOAT_EQ(offset().x, kBound);
    HoldStick(-1, 0.3f);
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(offset().x, -kBound);

    // Lifts the finger first, so that the sideways motion that follows comes from MoveDelta and
    // not from a held stick.
    ReleaseStick();
    controller->ChangeControls(ControlType::Slide);
    for (int i = 0; i < 120; ++i) {
        controller->MoveDelta({40, 0, 0});  // a finger sliding right
        StepFrames(1);
        ASSERT_LE(std::fabs(offset().x), kBound + 1e-5f);
    }
    EXPECT_FLOAT_EQ(offset().x, kBound);
}

TEST_F(SteeringTest, SlideMovesAtControlSpeedWhateverTheSwipeAndRestsOnAZeroDelta) {
    ReleaseStick();
    controller->ChangeControls(ControlType::Slide);
    StepFrames(1);
    const float x0 = offset().x;
    // MoveDelta moves the figure within the call, by one frame's travel, so no frame is stepped
    // between these checks. Just the direction of the swipe counts: 3 pixels and 300 pixels each
    // add kFrame * 10 units.
    controller->MoveDelta({3, 0, 0});
    EXPECT_NEAR(offset().x - x0, kFrame * kControlSpeed, 1e-5f);
    controller->MoveDelta({300, 0, 0});
    EXPECT_NEAR(offset().x - x0, 2 * kFrame * kControlSpeed, 1e-5f);
    const Vector3 at = offset();
    controller->MoveDelta(Vector3::zero());
    ExpectNear(offset(), at, 1e-6f);
    ExpectNear(figure()->direction, Vector3::zero(), 1e-6f);
}

TEST_F(SteeringTest, ReleasedFigureStaysInTheWorldUntilTheRearLimitDragsIt) {
    HoldStick(0.5f, 0.5f);
    StepFrames(10);
    ReleaseStick();
    StepFrames(1);
    EXPECT_TRUE(controller->stoped);
    const Vector3 rest = figure()->transform()->position();
    ExpectNear(controller->lastCharacterWorldPosition(), rest);
    EXPECT_FALSE(figure()->MoveEnabled);

    const float z0 = offset().z;
    StepFrames(6);  // the path carries the box on; the figure stays put
    ExpectNear(figure()->transform()->position(), rest);
    // Standing still in the world means falling back inside the box by exactly the path's travel:
    // 6 frames at 6 units/s.
    EXPECT_NEAR(offset().z, z0 - 6 * kFrame * kMoveSpeed, 1e-3f);

    StepSeconds(1);  // 6 units/s: far past the 1.5-unit rear limit
    EXPECT_FLOAT_EQ(offset().z, -kBottom);
    EXPECT_TRUE(figure()->MoveEnabled);
    EXPECT_EQ(figure()->state, CharacterState::Run);
    EXPECT_NEAR(figure()->transform()->position().z, controller->transform()->position().z - kBottom, 1e-3f);
}

TEST_F(SteeringTest, DraggedFigureKeepsItsPlaceAcrossABendingPath) {
    // The bend turns the controller, and a figure held by its world place would swing sideways in
    // local space as the box rotates. The last check on x proves that the run was long enough to
    // reach the bend.
    path->SetControlPoints({{0, 0, 0}, {0, 0, 20}, {15, 0, 45}, {40, 0, 60}, {70, 0, 65}});
    controller->SetPath(path);
    controller->StartMove();
    for (int i = 0; i < 5 * 60; ++i) {
        StepFrames(1);
        ASSERT_LT(std::fabs(offset().x), 0.01f) << "frame " << i;  // carried in the box, not swung out
    }
    EXPECT_FLOAT_EQ(offset().z, -kBottom);
    EXPECT_GT(controller->transform()->position().x, 5.0f);  // the path did bend
}

/// The archer with the game's animator, so that its move weight can be read.
class AnimatedSteeringTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The animator has to be on the template before BuildAndSpawn, because the figure is a
        // copy made there. FigureTemplate returns the same object on each call, so these additions
        // are the ones copied.
        auto* anim = FigureTemplate()->AddComponent<Animator>();
        anim->controller = Resources::LoadAsset<AnimatorController>("Data/Animation/ArcherController");
        FigureTemplate()->GetComponent<PlayerCharacter>()->_animator = anim;
        BuildAndSpawn();
        controller->ControlEnabled = true;
        controller->ChangeControls(ControlType::Joystick);
    }
    float MoveWeight() const { return figure()->animator()->GetFloat("MoveWeight"); }
};

TEST_F(AnimatedSteeringTest, ReleaseSetsTheMoveWeightOnceThenOnlyTheRearLimitDoes) {
    HoldStick(0.6f, 0.0f);
    StepFrames(3);
    // The weight is the squared stick length, 0.6 * 0.6 = 0.36.
    EXPECT_NEAR(MoveWeight(), 0.36f, 1e-4f);
    HoldStick(0.1f, 0.0f);  // below the threshold: resting, and the standing archer idles
    StepFrames(1);
    EXPECT_EQ(MoveWeight(), 0.0f);
    EXPECT_EQ(figure()->state, CharacterState::Idle);
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kMoveSpeed);
    // A marker written by hand: if a resting frame wrote the weight again, 0.5 would be gone.
    figure()->animator()->SetFloat("MoveWeight", 0.5f);
    HoldStick(0.15f, 0.0f);
    StepFrames(5);  // resting inside the box: left alone
    EXPECT_FLOAT_EQ(MoveWeight(), 0.5f);
    StepSeconds(1);  // dragged at the rear limit: a full run
    EXPECT_FLOAT_EQ(offset().z, -kBottom);
    EXPECT_FLOAT_EQ(MoveWeight(), 1.0f);
}

TEST_F(SteeringTest, StickTurnsTheFigureTowardItsWorldDirection) {
    HoldStick(1, 0);
    // At 10 units/s the side bound is reached after 0.3 s, so the figure spends most of this
    // second pinned there. Its heading therefore has to come from the stick and not from the
    // distance it moved.
    StepSeconds(1);
    ExpectNear(figure()->transform()->forward(), {1, 0, 0}, 1e-2f);
}

// Holds a plain number so that a value outside the schemes can be cast in; for such a value the
// two flags are not read.
struct SchemeCase {
    int value;
    bool touch;
    bool stickShown;
};

class ControlSchemes : public PlayerFixture, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(ControlSchemes, EachSchemeSetsTouchInputAndTheStick) {
    Build();
    const SchemeCase c = GetParam();
    // Each scheme is entered with both switches off and then with both on. One start state alone
    // could not tell a scheme that sets a switch from one that leaves it as it was.
    for (bool before : {false, true}) {
        input->EnableInputs = before;
        stick->gameObject()->SetActive(before);
        controller->ChangeControls(static_cast<ControlType>(c.value));
        EXPECT_EQ(static_cast<int>(controller->controlType()), c.value);
        // 7 is no scheme: stored, nothing else changes
        EXPECT_EQ(input->EnableInputs, c.value > 3 ? before : c.touch) << c.value;
        EXPECT_EQ(stick->gameObject()->activeSelf(), c.value > 3 ? before : c.stickShown) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlSchemes,
                         ::testing::Values(SchemeCase{0, true, false}, SchemeCase{1, true, false},
                                           SchemeCase{2, false, true}, SchemeCase{3, false, false},
                                           SchemeCase{7, false, false}));

TEST_F(PlayerFixture, CreatedWithTheJoystickSchemeAndTheStickHidden) {
    Build();
    EXPECT_EQ(controller->controlType(), ControlType::Joystick);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
}

TEST_F(PlayerFixture, PathStartsAtFivePercentStoppedAndTheCameraSnapsAFrameLater) {
    Build();
    camera->Target = controller->transform();
    controller->SetPath(path);
    // 5% of the 200-unit path is 10 units, the z expected below.
    EXPECT_FLOAT_EQ(controller->GetPathPercent(), 0.05f);
    EXPECT_EQ(controller->pathSpeed(), 0.0f);
    ExpectNear(controller->transform()->position(), {0, 0, 10});
    EXPECT_FALSE(log->Contains("ResetCamera()"));
    StepFrames(1);
    EXPECT_TRUE(log->Contains("ResetCamera()"));
    EXPECT_TRUE(camera->Follow);
}

TEST_F(PlayerFixture, StartAndStopSetTravelAndTheFigureSwitches) {
    BuildAndSpawn();
    controller->StartMove();
    EXPECT_FLOAT_EQ(controller->pathSpeed(), kMoveSpeed);
    EXPECT_TRUE(figure()->MoveEnabled);
    EXPECT_FALSE(figure()->AttackEnabled);
    controller->StopMove();
    EXPECT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_FALSE(figure()->MoveEnabled);
    EXPECT_TRUE(figure()->AttackEnabled);
    EXPECT_EQ(figure()->state, CharacterState::Idle);
}

TEST_F(PlayerFixture, ResetPutsTheControllerBackAtTheStartOfItsPath) {
    BuildAndSpawn();
    controller->ControlEnabled = true;
    controller->ChangeControls(ControlType::Joystick);
    HoldStick(0.5f, 0.5f);
    controller->StartMove();
    StepSeconds(2);
    // The follower and the angle are disturbed on purpose: the reset has to turn the follower back
    // on, while the angle has to keep its 1.
    controller->EnablePathFollower(false);
    controller->angle = 1.0f;
    controller->ResetController();
    EXPECT_EQ(controller->controlType(), ControlType::Slide);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(controller->inputSqrMagnitude, 0.0f);
    EXPECT_TRUE(controller->pathFollowerEnabled());
    EXPECT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(controller->GetPathPercent(), 0.05f);  // the clip range stays
    EXPECT_EQ(controller->bossAreaCenter(), Vector3::zero());
    ExpectNear(controller->lastCharacterWorldPosition(), controller->transform()->position());
    EXPECT_EQ(controller->angle, 1.0f);
    EXPECT_TRUE(log->Contains("ResetController()"));
}

class BossEntryTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildAndSpawn();
        controller->ControlEnabled = true;
        GameObject* arena = Create("BossArea");
        arena->transform()->SetPosition({4, 0, 100});
        area = arena->AddComponent<BossArea>();
        area->radius = 5;
        // Switched off so that the path does not pull the controller away from the place set by
        // hand on the next line.
        controller->EnablePathFollower(false);
        controller->transform()->SetPosition({4, 0, 70});  // 30 units south of the centre
        // Starts the figure off centre so that its return can be seen: sqrt(2 * 2 + 1 * 1) is
        // about 2.24 units, a little over 0.1 s at 20 units/s.
        figure()->transform()->SetLocalPosition({2, 0, 1});
    }
    BossArea* area = nullptr;
};

TEST_F(BossEntryTest, WalksToTheNearestPointOfTheCircleInTwoAndAHalfSeconds) {
    controller->SetBossArea(area);
    EXPECT_EQ(controller->controlType(), ControlType::Circular);
    EXPECT_FALSE(input->EnableInputs);  // off during the walk
    EXPECT_FALSE(figure()->AttackEnabled);
    EXPECT_EQ(figure()->state, CharacterState::Run);
    EXPECT_EQ(controller->bossAreaCenter(), Vector3(4, 0, 100));
    EXPECT_EQ(controller->bossAreaRadius(), 5.0f);

    StepSeconds(2.4f);
    // The goal is z = 100 - 5 = 95, 25 units from the start. At an even pace of 10 units/s the
    // controller would stand at 94 by now, so half a unit of margin shows that it has not arrived.
    EXPECT_LT(controller->transform()->position().z, 95.0f - 0.5f);
    ExpectNear(offset(), Vector3::zero());  // closed in at 20 units/s
    EXPECT_FALSE(input->EnableInputs);

    // Brings the total to one frame past 2.5 s, so the arrival has been handled before the
    // switches are read.
    StepSeconds(0.1f + kFrame);
    ExpectNear(controller->transform()->position(), {4, 0, 95});
    EXPECT_TRUE(figure()->AttackEnabled);
    EXPECT_TRUE(input->EnableInputs);
    EXPECT_EQ(figure()->state, CharacterState::Idle);
    EXPECT_EQ(controller->controlType(), ControlType::Circular);
    ExpectNear(controller->transform()->forward(), {0, 0, 1}, 1e-3f);  // facing the centre
}

TEST_F(BossEntryTest, CircleSteeringTurnsAtFullSpeedWhateverTheSwipeLength) {
    controller->SetBossArea(area);
    StepSeconds(2.6f);
    for (float pixels : {100.0f, 10.0f}) {
        const float before = controller->angle;
        for (int i = 0; i < 30; ++i) {
            controller->MoveDelta({pixels, 0, 0});  // finger held right of its touch-down point
            StepFrames(1);
        }
        // Both swipes have to turn the angle by the same 30 * kFrame * 2, and a swipe to the right
        // lowers it.
        EXPECT_NEAR(controller->angle - before, -30 * kFrame * kCircularSpeed, 1e-4f) << pixels;
    }
    // the controller slides along the circle and turns to keep facing its centre
    StepSeconds(1);
    const Vector3 at = controller->transform()->position();
    EXPECT_NEAR(Vector3::Distance(at, {4, 0, 100}), 5.0f, 0.3f);  // it trails its goal on the circle
    EXPECT_GT(at.x, 4.0f);  // to its right: toward +x on the south side
    Vector3 toCentre = (Vector3(4, 0, 100) - at).normalized();
    EXPECT_GT(Vector3::Dot(controller->transform()->forward(), toCentre), 0.98f);
}

TEST_F(BossEntryTest, NoAreaStartsNoWalk) {
    controller->SetBossArea(nullptr);
    EXPECT_TRUE(log->Contains("SetBossArea: the level has no boss area"));
    EXPECT_EQ(controller->controlType(), ControlType::Joystick);
    // With the follower off, these frames would show a walk that had been started in spite of the
    // missing area.
    StepFrames(10);
    ExpectNear(controller->transform()->position(), {4, 0, 70});
}

}  // namespace
