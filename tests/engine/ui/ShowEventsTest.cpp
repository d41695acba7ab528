/*
 * Shows and hides a screen object in a stepped scene and counts, on a separate object, the calls
 * made by its two entries, one without delay and one after 0.5 s.
 */
#include "engine/ui/ShowEvents.h"

#include <gtest/gtest.h>

#include "engine/data/Reflect.h"
#include "tests/support/SceneFixture.h"

namespace {

// Counts the calls it gets.
class ShowCallCounter : public Behaviour {
public:
    void Hit() { ++calls; }
    int calls = 0;
};

class ShowEventsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        target = Create("Target");
        counter = target->AddComponent<ShowCallCounter>();
        screen = Create("Screen");
        // Hidden before the component is added, so the first showing comes only when a test
        // activates the screen, with both entries in place.
        screen->SetActive(false);
        events = screen->AddComponent<ShowEvents>();
        for (float delay : {0.0f, 0.5f}) {
            ShowEvents::Entry e;
            e.delay = delay;
            // The string must match the class and method name reflected below.
            e.calls.Add(Binding{Ref<GameObject>(target), "ShowCallCounter.Hit", {}});
            events->events.push_back(e);
        }
    }
    GameObject* target = nullptr;
    GameObject* screen = nullptr;
    ShowCallCounter* counter = nullptr;
    ShowEvents* events = nullptr;
};

}  // namespace

FW_REFLECT(ShowCallCounter) { type.Method("Hit", &ShowCallCounter::Hit); }

TEST_F(ShowEventsTest, EachShowingCallsAtOnceAndAfterTheDelay) {
    screen->SetActive(true);
    EXPECT_EQ(counter->calls, 1);
    StepSeconds(0.4f);
    EXPECT_EQ(counter->calls, 1);
    // 0.6 s in total, past the 0.5 s delay.
    StepSeconds(0.2f);
    EXPECT_EQ(counter->calls, 2);
    screen->SetActive(false);
    screen->SetActive(true);  // shown again: both again
    StepSeconds(0.6f);
    EXPECT_EQ(counter->calls, 4);
}

TEST_F(ShowEventsTest, HidingCancelsTheCallsStillWaiting) {
    screen->SetActive(true);
    StepSeconds(0.2f);
    screen->SetActive(false);
    // Runs well past 0.5 s, so a delayed call that outlived the hiding would make the count 2.
    StepSeconds(1.0f);
    EXPECT_EQ(counter->calls, 1);
}
