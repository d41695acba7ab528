/*
 * Drives a pointer router with browser-style touch and mouse events and checks what the game reads
 * back through Input. Events carry CSS pixels counted from the top left; the router turns them
 * into canvas pixels counted from the bottom left and passes them to Input, where BeginFrame makes
 * them visible as down, held and up. Input is static state, so it is reset around each test and
 * before each table case.
 */
#include "platform/web/PointerRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"

namespace {

using Phase = PointerRouter::TouchPhase;
using Touch = PointerRouter::Touch;

// A phone canvas: 390 x 844 CSS pixels, three device pixels each.
constexpr int kPixelW = 1170, kPixelH = 2532;

struct Frame {
    // What arrives between two frames, in order; one call may send several events.
    std::function<void(PointerRouter&)> events;
    // Expected state of button 0 after BeginFrame; a tap inside one frame sets all three.
    bool down, held, up;
    float x, y;  // pointer in canvas pixels, origin bottom left
};

// The last value of a Touch marks the fingers the event is about; the others are listed because
// they are still on the screen. The router gets a raw pointer into a vector that lives only for
// this call.
void Touches(PointerRouter& r, Phase phase, std::vector<Touch> touches) {
    r.OnTouch(phase, touches.data(), static_cast<int>(touches.size()));
}

class PointerRouterTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Each case feeds a frame's events, starts the frame and reads the pointer
// back as the game sees it.
TEST_F(PointerRouterTest, FirstFingerIsThePointerUntilItLifts) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // At 3 device pixels per CSS pixel, (10, 20) becomes x = 10 * 3 = 30 and y = (844 - 20) * 3 =
    // 2472. After ReleaseAll the late End of finger 1 must change nothing: no second up and no new
    // position.
    const Case cases[] = {
        {"a tap: down, then up, at the finger in canvas pixels",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{5, 10, 20, true}}); }, true, true, false, 30, 2472},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{5, 10, 20, true}}); }, false, false, true, 30, 2472}}},
        {"a drag moves the held pointer",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{1, 100, 700, true}}); }, true, true, false, 300, 432},
          {[](PointerRouter& r) { Touches(r, Phase::Move, {{1, 200, 650, true}}); }, false, true, false, 600, 582},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{1, 250, 640, true}}); }, false, false, true, 750, 612}}},
        {"a second finger neither moves nor lifts the pointer",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{1, 100, 700, true}}); }, true, true, false, 300, 432},
          {[](PointerRouter& r) {
               // Finger 2 comes, moves and goes within one frame while finger 1 stays down, so the
               // pointer keeps 300, 432 and no up is reported.
               Touches(r, Phase::Start, {{1, 100, 700, false}, {2, 300, 100, true}});
               Touches(r, Phase::Move, {{1, 100, 700, false}, {2, 310, 90, true}});
               Touches(r, Phase::End, {{1, 100, 700, false}, {2, 310, 90, true}});
           },
           false, true, false, 300, 432},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{1, 110, 700, true}}); }, false, false, true, 330, 432}}},
        {"the first finger lifting releases even while another stays; a new finger takes over",
         {{[](PointerRouter& r) {
               // Finger 2 is not promoted when finger 1 lifts: its Move leaves the pointer at 300,
               // 432. Finger 3, landing after the release, becomes the new pointer.
               Touches(r, Phase::Start, {{1, 100, 700, true}});
               Touches(r, Phase::Start, {{1, 100, 700, false}, {2, 300, 100, true}});
           },
           true, true, false, 300, 432},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{1, 100, 700, true}, {2, 300, 100, false}}); }, false,
           false, true, 300, 432},
          {[](PointerRouter& r) { Touches(r, Phase::Move, {{2, 320, 100, true}}); }, false, false, false, 300, 432},
          {[](PointerRouter& r) { Touches(r, Phase::Start, {{2, 320, 100, false}, {3, 50, 50, true}}); }, true, true,
           false, 150, 2382}}},
        {"a cancelled touch (the system took it) releases the pointer",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{7, 100, 100, true}}); }, true, true, false, 300, 2232},
          {[](PointerRouter& r) { Touches(r, Phase::Cancel, {{7, 120, 100, true}}); }, false, false, true, 360,
           2232}}},
        {"a tap within one frame is still a down, a held frame and an up",
         {{[](PointerRouter& r) {
               // Both edges fall before one BeginFrame; keeping only the final state would lose
               // the tap.
               Touches(r, Phase::Start, {{1, 10, 10, true}});
               Touches(r, Phase::End, {{1, 10, 10, true}});
           },
           true, true, true, 30, 2502}}},
        {"the left mouse button is the pointer; other buttons are not",
         {{[](PointerRouter& r) {
               // The pointer follows the mouse with no left button down, and button 2 leaves
               // button 0 untouched.
               r.OnMouseDown(2, 50, 50);
               r.OnMouseMove(100, 200);
           },
           false, false, false, 300, 1932},
          {[](PointerRouter& r) { r.OnMouseDown(0, 100, 200); }, true, true, false, 300, 1932},
          {[](PointerRouter& r) {
               r.OnMouseUp(2, 100, 200);
               r.OnMouseMove(110, 210);
           },
           false, true, false, 330, 1902},
          {[](PointerRouter& r) { r.OnMouseUp(0, 120, 210); }, false, false, true, 360, 1902}}},
        {"the mouse is ignored while a finger is down",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{1, 100, 100, true}}); }, true, true, false, 300, 2232},
          {[](PointerRouter& r) {
               // Taking this click would end the finger's press and move the pointer to 30, 2502.
               r.OnMouseMove(10, 10);
               r.OnMouseDown(0, 10, 10);
               r.OnMouseUp(0, 10, 10);
           },
           false, true, false, 300, 2232}}},
        {"losing the page releases a held pointer where it was",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{1, 100, 100, true}}); }, true, true, false, 300, 2232},
          {[](PointerRouter& r) { r.ReleaseAll(); }, false, false, true, 300, 2232},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{1, 200, 200, true}}); }, false, false, false, 300, 2232}}},
        {"the canvas's corners",
         {{[](PointerRouter& r) { Touches(r, Phase::Start, {{1, 0, 0, true}}); }, true, true, false, 0, 2532},
          {[](PointerRouter& r) { Touches(r, Phase::End, {{1, 390, 844, true}}); }, false, false, true, 1170, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with the button still held, which must not leak into the next one.
        Input::Reset();
        PointerRouter router;
        router.SetCanvasSize(kPixelW, kPixelH, 390.0f, 844.0f);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const Frame& f = c.frames[i];
            f.events(router);
            Input::BeginFrame();
            EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
            EXPECT_EQ(Input::GetMouseButton(0), f.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
            EXPECT_FLOAT_EQ(Input::mousePosition().x, f.x);
            EXPECT_FLOAT_EQ(Input::mousePosition().y, f.y);
        }
    }
}

TEST_F(PointerRouterTest, CanvasOfAnotherSizeScalesEachAxis) {
    PointerRouter router;
    // a desktop browser's portrait column: 2 px per CSS px across, 1.5 down
    router.SetCanvasSize(800, 1200, 400.0f, 800.0f);
    // The scale is canvas size over CSS size, per axis: x = 100 * 800 / 400 = 200 and y = (800 -
    // 200) * 1200 / 800 = 900.
    Vector2 p = router.ToCanvasPixels(100.0f, 200.0f);
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 900.0f);
    // a canvas not laid out yet keeps positions finite
    router.SetCanvasSize(1, 1, 0.0f, 0.0f);
    // Dividing by the zero layout size would give infinity or NaN. The expected scale is 1, and
    // 0.5 mirrored within a height of 1 is 0.5 again.
    p = router.ToCanvasPixels(3.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
}

}  // namespace
