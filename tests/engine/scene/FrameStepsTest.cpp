#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/SceneFixture.h"

namespace {

/// Notes the deltaTime of every Update and how many fixed steps ran.
class StepLog : public Behaviour {
public:
    std::vector<float> updates;
    int fixedSteps = 0;
    void Update() override { updates.push_back(Time::deltaTime); }
    void FixedUpdate() override { ++fixedSteps; }
};

class FrameStepsTest : public SceneFixture {};

struct StepCase {
    const char* name;
    float frame;      // frame length (s)
    float timeScale;
    int steps;        // Updates the frame runs
    float stepTime;   // deltaTime of each
};

}  // namespace

// A long frame runs as the steps of 1/60 s frames; a frame up to 1.5 steps
// long stays one; the cap on a frame's length and the time scale apply first.
TEST_F(FrameStepsTest, LongFramesRunAsStepsOfTheStepLength) {
    const StepCase cases[] = {
        {"60 fps", 1.0f / 60.0f, 1.0f, 1, 1.0f / 60.0f},
        {"a late 60 fps frame", 0.024f, 1.0f, 1, 0.024f},
        {"15 fps", 1.0f / 15.0f, 1.0f, 4, 1.0f / 60.0f},
        {"4 fps", 0.25f, 1.0f, 15, 1.0f / 60.0f},
        {"a stall, capped", 2.0f, 1.0f, 20, 1.0f / 60.0f},
        {"half speed at 15 fps", 1.0f / 15.0f, 0.5f, 2, 1.0f / 60.0f},
        {"paused", 0.25f, 0.0f, 1, 0.0f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* log = Create()->AddComponent<StepLog>();
        StepFrames(1);  // Start runs
        log->updates.clear();
        log->fixedSteps = 0;
        Time::timeScale = c.timeScale;
        const int before = Time::frameCount;
        scene->Step(c.frame);
        ASSERT_EQ(static_cast<int>(log->updates.size()), c.steps);
        for (float dt : log->updates) EXPECT_FLOAT_EQ(dt, c.stepTime);
        EXPECT_EQ(Time::frameCount - before, c.steps);
        if (c.timeScale == 1.0f && c.stepTime == 1.0f / 60.0f) EXPECT_EQ(log->fixedSteps, c.steps);
    }
}

// A tap inside one long frame is seen once, in its first step.
TEST_F(FrameStepsTest, ATapInALongFrameIsOneDownAndOneUp) {
    struct Taps : Behaviour {
        int downs = 0, ups = 0;
        void Update() override {
            downs += Input::GetMouseButtonDown(0);
            ups += Input::GetMouseButtonUp(0);
        }
    };
    auto* taps = Create()->AddComponent<Taps>();
    StepFrames(1);
    PointerDown(10, 10);
    PointerUp();
    scene->Step(0.25f);
    EXPECT_EQ(taps->downs, 1);
    EXPECT_EQ(taps->ups, 1);
}
