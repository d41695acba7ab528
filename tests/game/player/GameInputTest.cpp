/*
 * Feeds pointer events through the input routine and checks how the controller and the archer
 * respond. Under Slide the start point follows the finger, so only fresh movement steers; on the
 * boss circle it stays at the touch-down point, so a held finger keeps steering. The fixture
 * activates the routine and waits a frame before switching to Slide, since the tests need it
 * already running with touch input on.
 */
#include "game/player/GameInput.h"

#include <algorithm>

#include "game/level/BossArea.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class GameInputTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildAndSpawn();
        input->ActivateController();
        StepFrames(1);  // the routine's first step waits a frame
        controller->ChangeControls(ControlType::Slide);  // touch input on
    }
    // Counts whole lines equal to the text, not lines that merely contain it.
    int Lines(const std::string& text) const { return static_cast<int>(std::count(log->lines.begin(), log->lines.end(), text)); }
};

TEST_F(GameInputTest, TouchDownHeldAndUpDriveTheControllerInThatOrder) {
    PointerDown(100, 300);
    StepFrames(1);
    // down: control on (the archer is steered), then a held step with a zero delta
    EXPECT_EQ(Lines("PLAYER TOUCHED SCREEN = True"), 1);
    EXPECT_TRUE(figure()->MoveEnabled);
    EXPECT_EQ(input->touchedPosition(), Vector3(100, 300, 0));
    EXPECT_EQ(offset().x, 0.0f);

    PointerMove(140, 310);
    StepFrames(1);
    // A drag of 40 pixels gives one frame at control speed; a 30 pixel drag in a later test gives
    // the same, so the step is not proportional to the distance.
    EXPECT_NEAR(offset().x, kFrame * kControlSpeed, 1e-5f);
    EXPECT_EQ(input->startTouchPosition(), Vector3(140, 310, 0));

    PointerUp();
    StepFrames(1);
    EXPECT_EQ(Lines("PLAYER TOUCHED SCREEN = False"), 1);
    EXPECT_FALSE(figure()->MoveEnabled);
}

TEST_F(GameInputTest, AFingerRestingUnderSlideGivesNoMovement) {
    PointerDown(100, 300);
    StepFrames(1);
    PointerMove(160, 300);
    StepFrames(1);
    const float x = offset().x;
    StepFrames(5);  // held still
    // The start point has caught up with the finger, so later frames see a zero delta.
    EXPECT_EQ(offset().x, x);
}

TEST_F(GameInputTest, CircleSteeringMeasuresFromTheTouchDownPoint) {
    GameObject* arena = Create("Arena");
    arena->transform()->SetPosition({0, 0, 40});
    auto* area = arena->AddComponent<BossArea>();
    area->radius = 5;
    controller->ControlEnabled = true;
    controller->EnablePathFollower(false);
    controller->SetBossArea(area);
    StepSeconds(3.5f);  // walked in; touch input back on
    ASSERT_TRUE(input->EnableInputs);

    PointerDown(200, 400);
    StepFrames(1);
    PointerMove(300, 400);  // and held there: 100 pixels right of the touch-down point
    const float before = controller->angle;
    StepFrames(30);
    // All 30 frames count although the finger never moves again, and steering right lowers the
    // angle.
    EXPECT_NEAR(controller->angle - before, -30 * kFrame * kCircularSpeed, 1e-4f);
    EXPECT_EQ(input->startTouchPosition(), Vector3(200, 400, 0));
    EXPECT_GT(Vector3::Dot(figure()->direction, controller->transform()->right()), 0.999f);  // leaning to its right
}

TEST_F(GameInputTest, SwitchedOffTouchesChangeNothingAndAFingerAlreadyDownCountsFromTheLastStart) {
    PointerDown(100, 300);
    StepFrames(1);
    PointerUp();
    StepFrames(1);
    log->lines.clear();

    input->EnableInputs = false;
    PointerDown(50, 50);
    StepFrames(1);
    PointerMove(90, 50);
    StepFrames(3);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(input->startTouchPosition(), Vector3(100, 300, 0));
    EXPECT_EQ(offset().x, 0.0f);

    input->EnableInputs = true;  // the finger is still down: held steps without a down step
    // Measured from the start point kept at 100, this is 30 to the right; the moves made while
    // input was off leave no trace.
    PointerMove(130, 300);
    StepFrames(1);
    EXPECT_EQ(Lines("PLAYER TOUCHED SCREEN = True"), 0);
    EXPECT_NEAR(offset().x, kFrame * kControlSpeed, 1e-5f);  // 130 - 100 to the right
    EXPECT_EQ(input->startTouchPosition(), Vector3(130, 300, 0));
}

TEST_F(GameInputTest, ActivatingTwiceLeavesOneRoutine) {
    input->ActivateController();
    input->ActivateController();
    StepFrames(1);
    PointerDown(10, 10);
    StepFrames(1);
    // A second routine running alongside would log the touch twice.
    EXPECT_EQ(Lines("PLAYER TOUCHED SCREEN = True"), 1);
    EXPECT_TRUE(input->controllerActive());

    input->DeactivateController();
    EXPECT_FALSE(input->controllerActive());
    // The finger is lifted only after the routine has stopped, so no release is logged.
    PointerUp();
    StepFrames(1);
    EXPECT_EQ(Lines("PLAYER TOUCHED SCREEN = False"), 0);
}

}  // namespace
