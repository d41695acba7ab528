#include "engine/input/Input.h"

#include "engine/scene/Behaviour.h"
#include "tests/support/SceneFixture.h"

namespace {

class InputTest : public SceneFixture {};

TEST_F(InputTest, PointerEdgesLastExactlyOneFrame) {
    PointerDown(100, 200);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    PointerMove(120, 200);
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 120.0f);
    PointerUp();
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TapWithinOneFrameStillCountsAsDownAndUp) {
    PointerDown(5, 5);
    PointerUp();
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysHaveTheSameEdges) {
    Input::SetKey(KeyCode::F12, true);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F12));
    EXPECT_TRUE(Input::GetKey(KeyCode::F12));
    Input::SetKey(KeyCode::F12, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F12));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

}  // namespace
