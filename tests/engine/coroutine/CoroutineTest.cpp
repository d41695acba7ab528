/*
 * Runs coroutines on a live scene frame by frame and checks when each part of a sequence executes.
 * Sequencer's coroutines leave a mark in its trace at each stage, so a test starts one, steps
 * frames and compares the marks with the expected order. The scene's count of running coroutines
 * shows whether ended sequences are really gone. Two parameterised suites cover the frame in which
 * a timed wait resumes, and sequences that destroy the object they run on.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "tests/support/SceneFixture.h"

namespace {

class Sequencer : public Behaviour {
public:
    std::vector<std::string> trace;
    // Stays -1 until a timed wait has resumed, so a test can tell "not yet" from frame 0, which is
    // a real frame number.
    int resumedAtFrame = -1;

    Coroutine WaitThenMark(float seconds) {
        trace.push_back("first");
        co_await WaitForSeconds(seconds);
        resumedAtFrame = Time::frameCount;
        trace.push_back("after");
    }

    Coroutine Frames(int n) {
        // The mark is written before the wait, so n marks need n - 1 frames after the start; one
        // further resume lets the loop end.
        for (int i = 0; i < n; ++i) {
            trace.push_back("f" + std::to_string(Time::frameCount));
            co_await NextFrame();
        }
    }

    Coroutine Inner() {
        trace.push_back("inner-start");
        co_await WaitForSeconds(0.1f);
        trace.push_back("inner-end");
    }

    Coroutine Outer() {
        trace.push_back("outer-start");
        co_await Inner();
        trace.push_back("outer-end");
    }

    Coroutine ImmediateInner() {
        trace.push_back("imm");
        // The co_return makes this function a coroutine although it never waits; without a co_
        // keyword it would be an ordinary function that returns no Coroutine.
        co_return;
    }

    Coroutine OuterOfImmediate() {
        co_await ImmediateInner();
        trace.push_back("outer-on");
        co_await NextFrame();
        trace.push_back("outer-done");
    }

    Coroutine StopsItself() {
        trace.push_back("a");
        co_await NextFrame();
        // Called from inside a running sequence, so the frame being executed must survive the
        // call; it is dropped when it reaches the wait below.
        StopAllCoroutines();
        trace.push_back("b");  // runs: a sequence ends at its next wait
        co_await NextFrame();
        trace.push_back("c");
    }

    // Removes its own object at once; nothing of `this` is touched after.
    Coroutine DestroysOwnObject(bool waitFirst, bool waitAfter) {
        if (waitFirst) co_await NextFrame();
        Object::DestroyImmediate(gameObject());
        // The flags are parameters, which C++ copies into the coroutine's own frame, so waitAfter
        // can still be read when the object is gone. A member read here would touch freed memory.
        if (waitAfter) co_await NextFrame();
    }
    // Puts a second frame above the destroyer: when the inner sequence ends, the outer one belongs
    // to a destroyed object too, and has nothing left to do but finish.
    Coroutine AroundDestroyer(bool waitFirst, bool waitAfter) { co_await DestroysOwnObject(waitFirst, waitAfter); }

    Coroutine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
};

class CoroutineTest : public SceneFixture {
protected:
    Sequencer* Make(const char* name = "s") { return Create(name)->AddComponent<Sequencer>(); }
};

TEST_F(CoroutineTest, FirstPartRunsInsideStartCoroutine) {
    Sequencer* s = Make();
    CoroutineHandle h = s->StartCoroutine(s->WaitThenMark(1.0f));
    EXPECT_EQ(s->trace, std::vector<std::string>{"first"});
    EXPECT_TRUE(h);
}

TEST_F(CoroutineTest, SequenceThatNeverWaitsFinishesInsideStart) {
    Sequencer* s = Make();
    CoroutineHandle h = s->StartCoroutine(s->ImmediateInner());
    // The handle of a sequence that has already finished tests false, so a caller cannot take a
    // true result as the sign of a successful start.
    EXPECT_FALSE(h);
    EXPECT_EQ(scene->coroutines().Count(), 0u);
}

struct WaitCase {
    float seconds;
    int framesLater;  // at 60 fps
};

class WaitForSecondsFrames : public CoroutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsFrames, ResumesInFirstFrameThatReachesTheWait) {
    StepFrames(3);  // start mid-run, not at time zero
    Sequencer* s = Make();
    int startFrame = Time::frameCount;
    s->StartCoroutine(s->WaitThenMark(GetParam().seconds));
    // Stops one frame short, to show that the wait does not end early; the single step below then
    // has to be the one that resumes it. For framesLater 1 this steps 0 frames.
    StepFrames(GetParam().framesLater - 1);
    EXPECT_EQ(s->resumedAtFrame, -1);
    StepFrames(1);
    EXPECT_EQ(s->resumedAtFrame, startFrame + GetParam().framesLater);
}

// A wait is rounded up to whole frames: 0.02 s is more than one frame of 0.0167 s, so it ends in
// frame 2. Zero still costs a frame. 0.3 s is 18 frames on paper, so a clock that came out
// slightly low through rounding would resume in frame 19 and fail.
INSTANTIATE_TEST_SUITE_P(At60Fps, WaitForSecondsFrames,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{1.0f / 60.0f, 1}, WaitCase{0.02f, 2},
                                           WaitCase{0.3f, 18}, WaitCase{0.5f, 30}, WaitCase{1.0f, 60},
                                           WaitCase{2.5f, 150}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                             // The index keeps the names unique, because two cases share
                             // framesLater 1: Case0After1Frames and Case1After1Frames.
                             return "Case" + std::to_string(info.index) + "After" + std::to_string(info.param.framesLater) + "Frames";
                         });

TEST_F(CoroutineTest, WaitForSecondsUsesScaledTime) {
    Sequencer* s = Make();
    Time::timeScale = 0.5f;
    s->StartCoroutine(s->WaitThenMark(0.5f));
    // At half speed a frame adds 1/120 s, so 59 frames give about 0.492 s and the 60th reaches 0.5
    // s.
    StepFrames(59);
    EXPECT_EQ(s->resumedAtFrame, -1);
    StepFrames(1);
    EXPECT_EQ(s->resumedAtFrame, 60);
    Time::timeScale = 0.0f;
    s->StartCoroutine(s->WaitThenMark(0.1f));
    StepFrames(100);
    // The second start added a new "first" behind the earlier "after"; it stays last as long as
    // the wait has not ended.
    EXPECT_EQ(s->trace.back(), "first") << "a paused game does not advance waits";
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Frames(3));
    StepFrames(5);
    // f0 is written inside StartCoroutine, f1 and f2 in the next two frames. The third frame ends
    // the loop, and the remaining two must add nothing.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeOuterGoesOn) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Outer());
    EXPECT_EQ(s->trace, (std::vector<std::string>{"outer-start", "inner-start"}));
    // The inner wait of 0.1 s is 6 frames at 60 fps. Both end marks are expected by then, so the
    // return to the outer sequence costs no frame of its own.
    StepFrames(6);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    StepFrames(1);
    EXPECT_EQ(scene->coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, NestedSequenceThatFinishesAtOnceDoesNotCostAFrame) {
    Sequencer* s = Make();
    s->StartCoroutine(s->OuterOfImmediate());
    EXPECT_EQ(s->trace, (std::vector<std::string>{"imm", "outer-on"}));
    StepFrames(1);
    EXPECT_EQ(s->trace.back(), "outer-done");
}

TEST_F(CoroutineTest, StopCoroutineEndsOnlyThatSequence) {
    Sequencer* s = Make();
    CoroutineHandle a = s->StartCoroutine(s->Forever());
    s->StartCoroutine(s->Frames(100));
    s->StopCoroutine(a);
    // Drops the first tick and f0, both written during the starts, so that what follows comes from
    // the stepped frames alone.
    s->trace.clear();
    StepFrames(2);
    EXPECT_EQ(s->trace, (std::vector<std::string>{"f1", "f2"}));
    EXPECT_FALSE(scene->coroutines().IsRunning(a));
}

TEST_F(CoroutineTest, StoppingItselfEndsAtTheNextWait) {
    Sequencer* s = Make();
    s->StartCoroutine(s->StopsItself());
    StepFrames(3);
    // Frame 1 stops the sequence and still writes "b"; the wait after it is never resumed, so "c"
    // is missing even after three frames.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene->coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, DeactivatingParentStopsChildSequencesButDisablingDoesNot) {
    GameObject* parent = Create("p");
    auto* child = Create("c", parent->transform())->AddComponent<Sequencer>();
    auto* other = Make("o");
    child->StartCoroutine(child->Forever());
    other->StartCoroutine(other->Forever());
    other->SetEnabled(false);  // a disabled component keeps its sequences
    // The child itself is not switched off; it becomes inactive through its parent, and that must
    // be enough to stop its sequence.
    parent->SetActive(false);
    child->trace.clear();
    other->trace.clear();
    StepFrames(2);
    EXPECT_TRUE(child->trace.empty());
    EXPECT_EQ(other->trace.size(), 2u);
    parent->SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(child->trace.empty()) << "reactivation does not restart stopped sequences";
}

TEST_F(CoroutineTest, DestroyingOwnerEndsItsSequences) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Forever());
    // This one is suspended in a nested Inner whose wait would be due in frame 6. The 11 frames
    // stepped below go past that point, so a leftover resume would show.
    s->StartCoroutine(s->Outer());
    Object::Destroy(s->gameObject());
    StepFrames(1);
    EXPECT_EQ(scene->coroutines().Count(), 0u);
    StepFrames(10);  // and nothing resumes on freed memory (asan run)
}

TEST_F(CoroutineTest, CannotStartOnInactiveObject) {
    Sequencer* s = Make("sleepy");
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->StartCoroutine(s->Forever()));
    // An empty trace also shows that calling Forever() runs none of its body; the first part
    // starts in StartCoroutine.
    EXPECT_TRUE(s->trace.empty());
    EXPECT_TRUE(log->Contains("sleepy"));
}

struct SelfDestroyCase {
    bool waitFirst;  // false: inside StartCoroutine
    bool waitAfter;
    bool nested;
};

class SequenceDestroysItsObject : public CoroutineTest, public ::testing::WithParamInterface<SelfDestroyCase> {};

TEST_P(SequenceDestroysItsObject, EndsWithoutTouchingTheFreedOwner) {
    const SelfDestroyCase c = GetParam();
    Sequencer* other = Make("other");
    other->StartCoroutine(other->Forever());
    Sequencer* s = Make("doomed");
    // Watches the object without relying on the raw pointer s, which may already dangle when the
    // start below returns.
    Ref<GameObject> ref = s->gameObject();
    if (c.nested)
        s->StartCoroutine(s->AroundDestroyer(c.waitFirst, c.waitAfter));
    else
        s->StartCoroutine(s->DestroysOwnObject(c.waitFirst, c.waitAfter));
    // With waitFirst false the object is destroyed before this line. Clearing removes the other
    // object's first tick, so three frames must give exactly three ticks.
    other->trace.clear();
    StepFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene->coroutines().Count(), 1u) << "only the other object's";
    EXPECT_EQ(other->trace.size(), 3u);
}

// These are the eight combinations of the three flags. The order is waitFirst, waitAfter, nested,
// so {true, false, true} is named NestedAfterAWaitThenReturns.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceDestroysItsObject,
                         ::testing::Values(SelfDestroyCase{false, false, false}, SelfDestroyCase{false, true, false},
                                           SelfDestroyCase{true, false, false}, SelfDestroyCase{true, true, false},
                                           SelfDestroyCase{false, false, true}, SelfDestroyCase{false, true, true},
                                           SelfDestroyCase{true, false, true}, SelfDestroyCase{true, true, true}),
                         [](const ::testing::TestParamInfo<SelfDestroyCase>& info) {
                             const SelfDestroyCase& c = info.param;
                             return std::string(c.nested ? "Nested" : "Direct") +
                                    (c.waitFirst ? "AfterAWait" : "InTheFirstPart") +
                                    (c.waitAfter ? "ThenWaits" : "ThenReturns");
                         });

}  // namespace
