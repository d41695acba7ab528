/*
 * Checks how pointer and key events, which may arrive at any moment between frames, are turned
 * into per-frame down, held and up states. Each test sends events first and then steps a frame,
 * because the states it reads are those of the frame just stepped. Several events before one step
 * are queued in order and may be spread over later frames.
 */
#include "engine/input/Input.h"

#include <vector>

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
    // The screen position is carried in a Vector3 with z at 0.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    PointerMove(120, 200);
    StepFrames(1);
    // The down edge is gone after one frame although the finger still rests; moving it neither
    // repeats the edge nor ends the hold.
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
    // Held reads true in the tap's frame although the finger has already lifted, so code that
    // polls only the held state still notices the tap.
    EXPECT_TRUE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PressesAndReleasesWithinOneFrameArriveInTheirOrder) {
    struct Frame {
        bool down, held, up;
        bool operator==(const Frame& o) const { return down == o.down && held == o.held && up == o.up; }
    };
    struct Case {
        const char* what;
        bool heldBefore;     // the finger was down in the frame before
        const char* edges;   // 'd' press, 'u' release, all before the next frame
        std::vector<Frame> frames;
    };
    // A frame takes at most one press and the release after it, and a release that comes first
    // fills a frame alone. So "udud" splits into u, du, d, followed by a frame of plain holding.
    // The last case sends six taps, of which the two oldest are dropped.
    const Case cases[] = {
        {"a tap", false, "du", {{true, true, true}, {false, false, false}}},
        {"a release and a new press: the old press ends, the new one begins next frame", true, "ud",
         {{false, false, true}, {true, true, false}, {false, true, false}}},
        {"a tap, then a press that stays", false, "dud",
         {{true, true, true}, {true, true, false}, {false, true, false}}},
        {"a release, a tap and a press that stays", true, "udud",
         {{false, false, true}, {true, true, true}, {true, true, false}, {false, true, false}}},
        {"a stalled frame hands out its last four taps one per frame", false, "dudududududu",
         {{true, true, true}, {true, true, true}, {true, true, true}, {true, true, true}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        // Clears held buttons and waiting edges, so that one case cannot leak into the next.
        Input::Reset();
        if (c.heldBefore) {
            PointerDown(10, 10);
            // The first frame uses up the down edge and the second is a plain hold, so the frames
            // compared later start without a leftover press.
            StepFrames(2);
        }
        // No frame is stepped in this loop, so all the edges fall between two frames.
        for (const char* e = c.edges; *e; ++e)
            if (*e == 'd') PointerDown(10, 10);
            else PointerUp();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            StepFrames(1);
            const Frame got{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
            EXPECT_TRUE(got == c.frames[i]) << c.what << ", frame " << i << ": down " << got.down << " held "
                                            << got.held << " up " << got.up;
        }
    }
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
    // None stands for no key and must read as not held.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

}  // namespace
