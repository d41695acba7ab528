/*
 * Builds small clips and controllers in memory, runs them on a figure of a few bones, and compares
 * poses, state names, parameters and events with values worked out by hand. Most animator tests go
 * the same way: fill the shared controller, bind an animator to it, set parameters or play a
 * state, step frames of 1/60 s, then read the bones. Bone paths are relative to the object that
 * carries the animator. Two tests load a controller from asset files instead, and the rest check
 * sampling, slerp and controller checks without a scene.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

/// Counts the footsteps an animator sends to its object.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void OnStep() { ++steps; }
};

// Clip events name their receiver by string, so "OnStep" here must match the name the tests push
// into `events`. Without this entry the counter could not be found by that name.
FW_REFLECT(StepCounter) { type.Method("OnStep", &StepCounter::OnStep); }

namespace {

/// A clip that turns one bone about x from 0 to `degrees` (and back when looping).
std::shared_ptr<AnimationClip> Swing(const std::string& bone, float degrees, float length, bool loop,
                                     bool smooth = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->smooth = smooth;
    BoneTrack t;
    t.path = bone;
    // A looping clip ends on the angle it began with, so wrapping causes no jump. With 40 degrees
    // and a length of 2 s the keys are 0 at 0 s, 40 at 1 s and 0 at 2 s, while a single pass ends
    // at its peak.
    if (loop) {
        t.times = {0.0f, length * 0.5f, length};
        t.rotations = {Vector3(0, 0, 0), Vector3(degrees, 0, 0), Vector3(0, 0, 0)};
    } else {
        t.times = {0.0f, length};
        t.rotations = {Vector3(0, 0, 0), Vector3(degrees, 0, 0)};
    }
    clip->tracks.push_back(t);
    return clip;
}

/// A clip that holds one bone at a fixed angle about x.
std::shared_ptr<AnimationClip> Hold(const std::string& bone, float degrees, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    BoneTrack t;
    t.path = bone;
    // One key is enough to hold the angle at any time, but the length still counts: it decides
    // when an exit time is reached. `loop` keeps its default, so a test that depends on a single
    // pass sets it itself.
    t.times = {0.0f};
    t.rotations = {Vector3(degrees, 0, 0)};
    clip->tracks.push_back(t);
    return clip;
}

// A null clip is allowed and makes a state that keys no bone, which the layer tests use as their
// "empty" state.
AnimatorState State(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    AnimatorState s;
    s.name = name;
    s.clip = AssetRef<AnimationClip>(std::move(clip));
    return s;
}

// An empty `from` makes the transition start from any state. With the default duration of 0 the
// new state has its full pose in the very frame that takes the transition.
AnimatorTransition On(const std::string& from, const std::string& to, const std::string& trigger,
                      float duration = 0.0f) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.duration = duration;
    t.conditions.push_back({trigger, AnimatorConditionMode::If, 0.0f});
    return t;
}

// Has no condition, so time alone triggers it. The exit time is in passes of the clip, not
// seconds: 1.0 on a 0.5 s clip is reached after 30 frames.
AnimatorTransition AtEnd(const std::string& from, const std::string& to, float duration = 0.0f) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = duration;
    return t;
}

// The value is left at its default. The tests rely on a float starting at 0, for instance when a
// blend is stepped before its weight is set.
AnimatorParameter Param(const std::string& name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}

/// Angle about x of a bone's local rotation, in -180..180.
float Pitch(const Transform* t) {
    float x = t->localEulerAngles().x;
    // A bone turned by -30 can read back as 330, and 330 - 360 gives -30 again, so expected values
    // can be written with their sign. Only meaningful for bones turned about x alone.
    return x > 180.0f ? x - 360.0f : x;
}

// Gives each test a figure with Hips below it, and Leg and Arm below Hips, hence paths such as
// "Hips/Leg". The rest offsets are not zero, so a bone that lost its rest position would show.
class AnimatorTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        figure = Create("Figure");
        hips = Create("Hips", figure->transform())->transform();
        hips->SetLocalPosition(Vector3(0, 1, 0));
        leg = Create("Leg", hips)->transform();
        leg->SetLocalPosition(Vector3(0.2f, -0.1f, 0));
        arm = Create("Arm", hips)->transform();
        arm->SetLocalPosition(Vector3(0.3f, 0.5f, 0));
        controller = std::make_shared<AnimatorController>();
    }

    /// The animator on the figure, bound to `controller` as it stands.
    Animator* Make() {
        // Call it once, after layers, states and parameters are filled in and after any change to
        // the bones' rest pose. Each call adds another Animator to the figure.
        animator = figure->AddComponent<Animator>();
        animator->controller = AssetRef<AnimatorController>(controller);
        animator->Rebind();
        return animator;
    }

    // The reference points into the vector, and adding another layer may move the elements. Finish
    // filling one layer before asking for the next, as the tests with "Base" and "Upper" do.
    AnimatorLayer& Layer(const std::string& name) {
        controller->layers.push_back({});
        controller->layers.back().name = name;
        return controller->layers.back();
    }

    GameObject* figure = nullptr;
    Transform* hips = nullptr;
    Transform* leg = nullptr;
    Transform* arm = nullptr;
    // Shared with the animator, not copied for it: a layer weight changed here after binding shows
    // in the next frame.
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

// Smooth keys ease by 3u² - 2u³ within their span. At 0.125 s, u is 0.125 / 0.5 = 0.25, which
// eases to 0.15625 and gives 6.25 degrees instead of the linear 10. Time -0.25 wraps to 0.75,
// halfway down from 40 to 0, hence 20.
TEST(AnimationClipTest, SamplesBetweenKeysLinearOrSmoothWrappingOrHolding) {
    struct Case {
        const char* what;
        bool loop, smooth;
        float time, expected;
    };
    // keys (looping): 0 -> 0°, 0.5 -> 40°, 1 -> 0°; once: 0 -> 0°, 1 -> 40°
    const Case cases[] = {
        {"loop, linear, quarter", true, false, 0.25f, 20.0f},
        {"loop, smooth, quarter (eased: still at the middle)", true, true, 0.25f, 20.0f},
        {"loop, smooth, eighth (eased in: below linear)", true, true, 0.125f, 40.0f * 0.15625f},
        {"loop, linear, eighth", true, false, 0.125f, 10.0f},
        {"loop wraps past the end", true, false, 1.25f, 20.0f},
        {"loop wraps below zero", true, false, -0.25f, 20.0f},
        {"once, linear, middle", false, false, 0.5f, 20.0f},
        {"once holds the last key", false, false, 3.0f, 40.0f},
        {"once holds the first key before zero", false, false, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto clip = Swing("Leg", 40.0f, 1.0f, c.loop, c.smooth);
        Quaternion q;
        // LocalTime has to come first, as it does the wrapping or holding; the sampler then looks
        // up keys at the time it returns.
        ASSERT_TRUE(clip->SampleRotation(clip->tracks[0], clip->LocalTime(c.time), q)) << c.what;
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), std::fabs(c.expected), 0.05f) << c.what;
    }
}

// Each channel combines with the rest pose in its own way. Positions add: (0.2, -0.1, 0) + (0,
// 0.5, 0) = (0.2, 0.4, 0). Rotations multiply with the rest on the left, and swapping the two
// would give another pose. Scales multiply by component: (1, 3, 1) and (2, 1, 1) give (2, 3, 1).
TEST_F(AnimatorTest, KeysAreRelativeToTheRestPoseAndUnkeyedBonesKeepIt) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    BoneTrack t;
    t.path = "Hips/Leg";
    t.times = {0.0f};
    t.positions = {Vector3(0, 0.5f, 0)};
    t.rotations = {Vector3(90, 0, 0)};
    t.scales = {Vector3(2, 1, 1)};
    clip->tracks.push_back(t);
    leg->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    leg->SetLocalScale(Vector3(1, 3, 1));
    Layer("Base").states.push_back(State("pose", clip));
    Make();
    StepFrames(1);
    EXPECT_EQ(leg->localPosition(), Vector3(0.2f, 0.4f, 0));
    EXPECT_EQ(leg->localRotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
    EXPECT_EQ(leg->localScale(), Vector3(2, 3, 1));
    EXPECT_EQ(arm->localPosition(), Vector3(0.3f, 0.5f, 0));
    EXPECT_EQ(arm->localRotation(), Quaternion::identity());
}

// Three frames in "hit", which has no way out, must leave the trigger set. Once "idle" plays, its
// transition fires in the next frame and clears the trigger in the same step.
TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    controller->parameters = {Param("Run", AnimatorParameterType::Trigger)};
    AnimatorLayer& base = Layer("Base");
    base.states = {State("idle", Hold("Hips/Leg", 0)), State("run", Hold("Hips/Leg", 30)), State("hit", Hold("Hips/Leg", -30))};
    base.transitions = {On("idle", "run", "Run")};
    Make();
    animator->Play("hit");
    animator->SetTrigger("Run");
    StepFrames(3);  // no transition leaves "hit" on Run
    EXPECT_EQ(animator->GetCurrentStateName(), "hit");
    EXPECT_TRUE(animator->GetTrigger("Run"));
    animator->Play("idle");
    StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "run");
    EXPECT_FALSE(animator->GetTrigger("Run"));
    EXPECT_NEAR(Pitch(leg), 30.0f, 0.01f);
}

// After 30 frames the 1 s loop stands at 0.5. The trigger is cleared, yet the time must keep
// growing, since a transition into the state already playing does not restart it unless
// `canTransitionToSelf` is set.
TEST_F(AnimatorTest, AnyStateTriggerIntoTheCurrentStateIsUsedUpWithoutRestarting) {
    controller->parameters = {Param("Idle", AnimatorParameterType::Trigger)};
    AnimatorLayer& base = Layer("Base");
    base.states = {State("idle", Swing("Hips/Leg", 40, 1.0f, true))};
    base.transitions = {On("", "idle", "Idle")};
    Make();
    StepFrames(30);
    const float before = animator->GetCurrentStateNormalizedTime();
    animator->SetTrigger("Idle");
    StepFrames(1);
    EXPECT_FALSE(animator->GetTrigger("Idle"));
    EXPECT_GT(animator->GetCurrentStateNormalizedTime(), before);

    base.transitions[0].canTransitionToSelf = true;
    animator->Rebind();
    StepFrames(30);
    animator->SetTrigger("Idle");
    StepFrames(1);
    // Exactly 0 and not 1/60: the frame that takes a transition does not also advance the state it
    // enters.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, OnceStateReturnsAtItsExitTimeThroughACrossFade) {
    AnimatorLayer& base = Layer("Base");
    base.states = {State("idle", Hold("Hips/Leg", 0)), State("kick", Hold("Hips/Leg", 60, 0.5f))};
    base.states[1].clip->loop = false;
    base.transitions = {AtEnd("kick", "idle", 0.2f)};
    Make();
    ASSERT_TRUE(animator->Play("kick"));
    StepFrames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(animator->GetCurrentStateName(), "kick");
    EXPECT_NEAR(Pitch(leg), 60.0f, 0.01f);
    StepFrames(1);  // reaches the end: the fade to idle starts
    // During a fade the current state is already the one being entered, while the pose still mixes
    // in the one being left.
    EXPECT_EQ(animator->GetCurrentStateName(), "idle");
    EXPECT_TRUE(animator->IsInTransition());
    StepFrames(6);  // 0.1 s of 0.2 s
    // Halfway through the fade, 60 and 0 mix to 30. One frame is worth 60 / 12 = 5 degrees, so a
    // tolerance of 1 still catches a fade that is a frame early or late.
    EXPECT_NEAR(Pitch(leg), 30.0f, 1.0f);
    // Makes 13 frames in all, about 0.217 s. Twelve would land right on 0.2 s, where rounding
    // could decide whether the fade is over.
    StepFrames(7);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(Pitch(leg), 0.0f, 0.01f);
}

// The weight is clamped, so 3 acts as 1 and -1 as 0. A bone keyed by only one clip blends with its
// rest pose: at 0.25 the leg is at 0.25 * 60 = 15, and the arm at 0.75 * -20 = -15.
TEST_F(AnimatorTest, MoveWeightBlendsBetweenIdleAndRun) {
    controller->parameters = {Param("MoveWeight", AnimatorParameterType::Float)};
    AnimatorState locomotion = State("locomotion", Hold("Hips/Leg", 0));
    locomotion.clip->tracks.push_back(locomotion.clip->tracks[0]);
    locomotion.clip->tracks[1].path = "Hips/Arm";
    locomotion.clip->tracks[1].rotations = {Vector3(-20, 0, 0)};  // only idle keys the arm
    locomotion.blendClip = AssetRef<AnimationClip>(Hold("Hips/Leg", 60));
    locomotion.blendParameter = "MoveWeight";
    Layer("Base").states = {locomotion};
    Make();
    struct Case {
        float weight, leg, arm;
    };
    for (Case c : {Case{0, 0, -20}, Case{0.25f, 15, -15}, Case{0.5f, 30, -10}, Case{1, 60, 0}, Case{3, 60, 0},
                   Case{-1, 0, -20}}) {
        animator->SetFloat("MoveWeight", c.weight);
        StepFrames(1);
        EXPECT_NEAR(Pitch(leg), c.leg, 0.05f) << "weight " << c.weight;
        EXPECT_NEAR(Pitch(arm), c.arm, 0.05f) << "weight " << c.weight;
    }
}

// The state keeps one normalized time for both clips, and the weight decides how fast it runs. At
// weight 1 a pass takes 0.5 s, so 15 frames reach 0.5, the peak of the swing. At weight 0 a pass
// takes 2 s, so 60 frames add another 0.5. The sum is 1 and not 0, because the time counts passes
// without wrapping.
TEST_F(AnimatorTest, BlendPlaysBothClipsAtTheSamePointOfTheirCycles) {
    controller->parameters = {Param("MoveWeight", AnimatorParameterType::Float)};
    AnimatorState s = State("locomotion", Swing("Hips/Leg", 40, 2.0f, true));
    s.blendClip = AssetRef<AnimationClip>(Swing("Hips/Leg", 40, 0.5f, true));
    s.blendParameter = "MoveWeight";
    Layer("Base").states = {s};
    Make();
    animator->SetFloat("MoveWeight", 1.0f);
    StepFrames(15);  // a quarter second: half of the 0.5 s cycle
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(Pitch(leg), 40.0f, 0.05f);
    animator->SetFloat("MoveWeight", 0.0f);
    StepFrames(60);  // one second: half of the 2 s cycle
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayUsesTheFirstLayerWithTheStateAndKeepsAPlayingStateGoing) {
    AnimatorLayer& base = Layer("Base");
    base.states = {State("idle", Hold("Hips/Leg", 10)), State("shared", Hold("Hips/Leg", 20))};
    AnimatorLayer& upper = Layer("Upper");
    upper.states = {State("empty", nullptr), State("wave", Swing("Hips/Arm", 90, 1.0f, true)),
                    State("shared", Hold("Hips/Arm", 30))};
    Make();
    ASSERT_TRUE(animator->Play("wave"));
    // Nothing was played on this layer, and no default state is named, so it stands in the first
    // state of its list.
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    EXPECT_EQ(animator->GetCurrentStateName(1), "wave");
    // Both layers have a "shared" state. Without a layer number the lower one gets it and "wave"
    // goes on above; the next call names layer 1 to reach the other.
    ASSERT_TRUE(animator->Play("shared"));
    EXPECT_EQ(animator->GetCurrentStateName(0), "shared");
    EXPECT_EQ(animator->GetCurrentStateName(1), "wave");
    ASSERT_TRUE(animator->Play("shared", 1));
    EXPECT_EQ(animator->GetCurrentStateName(1), "shared");

    animator->Play("wave");
    StepFrames(15);
    animator->Play("wave");  // already playing: goes on
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(1), 0.25f, 1e-4f);
    // Layer -1 asks for the same search as leaving the layer out. Giving a start time is what
    // forces a restart; without it a state already playing is left alone.
    animator->Play("wave", -1, 0.0f);  // from the start
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(1), 0.0f);

    // An unknown name returns false, logs, and leaves the states as they were.
    EXPECT_FALSE(animator->Play("boss_jump"));
    EXPECT_TRUE(log->Contains("Animator 'Figure': no state 'boss_jump' to play"));
    EXPECT_EQ(animator->GetCurrentStateName(0), "shared");
}

TEST_F(AnimatorTest, UpperLayerOverridesOnlyTheBonesItsStateKeys) {
    AnimatorLayer& base = Layer("Base");
    AnimatorState run = State("run", Hold("Hips/Leg", 30));
    run.clip->tracks.push_back(run.clip->tracks[0]);
    run.clip->tracks[1].path = "Hips/Arm";
    run.clip->tracks[1].rotations = {Vector3(-30, 0, 0)};
    base.states = {run};
    AnimatorLayer& upper = Layer("Upper");
    upper.states = {State("empty", nullptr), State("aim", Hold("Hips/Arm", 80))};
    Make();
    StepFrames(1);
    EXPECT_NEAR(Pitch(arm), -30.0f, 0.01f);  // the empty state lets the base show
    animator->Play("aim");
    StepFrames(1);
    EXPECT_NEAR(Pitch(arm), 80.0f, 0.01f);
    EXPECT_NEAR(Pitch(leg), 30.0f, 0.01f);
    // The weight mixes the upper pose over the base pose, not over the rest pose: -30 + 0.5 * (80
    // + 30) = 25.
    controller->layers[1].weight = 0.5f;
    StepFrames(1);
    EXPECT_NEAR(Pitch(arm), 25.0f, 0.05f);
}

// Both transitions test the same bool, one for true and one for false. The second frame after
// setting it shows that the state stays in "aim" rather than bouncing back.
TEST_F(AnimatorTest, BoolTransitionsGoBothWays) {
    controller->parameters = {Param("IsAttacking", AnimatorParameterType::Bool)};
    AnimatorLayer& upper = Layer("Upper");
    upper.states = {State("empty", nullptr), State("aim", Hold("Hips/Arm", 80))};
    AnimatorTransition in;
    in.from = "empty";
    in.to = "aim";
    in.duration = 0.0f;
    in.conditions = {{"IsAttacking", AnimatorConditionMode::If, 0}};
    AnimatorTransition out = in;
    out.from = "aim";
    out.to = "empty";
    out.conditions = {{"IsAttacking", AnimatorConditionMode::IfNot, 0}};
    upper.transitions = {in, out};
    Make();
    animator->SetBool("IsAttacking", true);
    StepFrames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "aim");
    EXPECT_TRUE(animator->GetBool("IsAttacking"));  // bools are not used up
    animator->SetBool("IsAttacking", false);
    StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "empty");
}

// After 15 frames the state is at 0.25, and 20 frames switched off must add nothing to it. A
// disabled animator does not write to its bones either, so a rotation set by other code stays
// until the animator is enabled and poses the leg again.
TEST_F(AnimatorTest, SwitchedOffTheBonesKeepTheirLastPose) {
    Layer("Base").states = {State("swing", Swing("Hips/Leg", 40, 1.0f, true))};
    Make();
    StepFrames(15);
    const Quaternion frozen = leg->localRotation();
    animator->SetEnabled(false);
    StepFrames(20);
    EXPECT_EQ(leg->localRotation(), frozen);
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.25f, 1e-4f);
    leg->SetLocalRotation(Quaternion::Euler(0, 0, 45));  // the ragdoll moves it
    StepFrames(5);
    EXPECT_EQ(leg->localRotation(), Quaternion::Euler(0, 0, 45));
    animator->SetEnabled(true);
    StepFrames(1);
    EXPECT_NE(leg->localRotation(), Quaternion::Euler(0, 0, 45));
}

// In 2 s a 0.5 s loop makes four passes. A start event fires at 0, 0.5, 1 and 1.5 s, and the pass
// that would begin at 2 s, where stepping stops, is not counted. An end event fires in the frame
// that reaches the end: 29 frames give none, 30 give one.
TEST_F(AnimatorTest, ClipEventsReachTheObjectsComponentsOncePerPass) {
    struct Case {
        const char* what;
        bool loop;
        float eventTime;
        int frames;
        int expected;
    };
    // 0.5 s clips stepped at 60 fps
    const Case cases[] = {
        {"looping, mid-clip, 2 s", true, 0.25f, 120, 4},
        {"looping, at the start, 2 s (the start counts)", true, 0.0f, 120, 4},
        {"looping, at the end, just short of one pass", true, 0.5f, 29, 0},
        {"looping, at the end, one pass", true, 0.5f, 30, 1},
        {"once, mid-clip, 2 s", false, 0.25f, 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Create("Walker");
        Create("Hips", go->transform());
        auto* counter = go->AddComponent<StepCounter>();
        auto clip = Swing("Hips", 40, 0.5f, c.loop);
        clip->events.push_back({c.eventTime, "OnStep"});
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->layers.push_back({});
        ctrl->layers[0].states = {State("run", clip)};
        auto* anim = go->AddComponent<Animator>();
        // No Rebind follows here, so the animator has to bind to the controller by itself once
        // frames are stepped.
        anim->controller = AssetRef<AnimatorController>(ctrl);
        std::vector<std::string> heard;
        anim->OnClipEvent.AddListener([&heard](const std::string& f) { heard.push_back(f); });
        StepFrames(c.frames);
        EXPECT_EQ(counter->steps, c.expected);
        EXPECT_EQ(static_cast<int>(heard.size()), c.expected);
        // Removes the walker and steps once more while `heard` still exists, since the listener
        // holds it by reference.
        Object::Destroy(go);
        StepFrames(1);
    }
}

// At weight 0 the idle clip dominates and it has no events. At 0.8 the run clip does, and 60
// frames cover two of its 0.5 s passes, so two steps. Equal clip lengths keep the pace the same at
// both weights.
TEST_F(AnimatorTest, BlendSendsTheEventsOfTheClipThatWeighsMost) {
    controller->parameters = {Param("MoveWeight", AnimatorParameterType::Float)};
    auto idle = Swing("Hips/Leg", 5, 0.5f, true);
    auto run = Swing("Hips/Leg", 40, 0.5f, true);
    run->events.push_back({0.25f, "OnStep"});
    AnimatorState s = State("locomotion", idle);
    s.blendClip = AssetRef<AnimationClip>(run);
    s.blendParameter = "MoveWeight";
    Layer("Base").states = {s};
    auto* counter = figure->AddComponent<StepCounter>();
    Make();
    StepFrames(60);
    EXPECT_EQ(counter->steps, 0);
    animator->SetFloat("MoveWeight", 0.8f);
    StepFrames(60);
    EXPECT_EQ(counter->steps, 2);
}

TEST_F(AnimatorTest, BadNamesLogOnceAndChangeNothing) {
    controller->parameters = {Param("Run", AnimatorParameterType::Trigger),
                              Param("MoveWeight", AnimatorParameterType::Float)};
    // The bad track comes before the good one, so the test also shows that a missing bone does not
    // stop the tracks after it.
    auto clip = Hold("Hips/Tail", 10);
    clip->tracks.push_back(Hold("Hips/Leg", 10)->tracks[0]);
    Layer("Base").states = {State("idle", clip)};
    Make();
    EXPECT_TRUE(log->Contains("names the bone 'Hips/Tail', which it does not have"));
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    animator->SetBool("MoveWeight", true);
    animator->SetFloat("MoveWeight", NAN);
    StepFrames(1);
    int jump = 0;
    // Compares whole lines and counts them, since a mere search could not tell one message from
    // two. Each comparison adds 0 or 1.
    for (const std::string& line : log->lines) jump += line == "Animator 'Figure': no parameter 'Jump'";
    EXPECT_EQ(jump, 1);
    EXPECT_TRUE(log->Contains("Animator 'Figure': parameter 'MoveWeight' is a float, not a bool"));
    // The not-a-number value must have been refused: had it been stored, it would compare unequal
    // to everything, 0 included.
    EXPECT_EQ(animator->GetFloat("MoveWeight"), 0.0f);
    EXPECT_NEAR(Pitch(leg), 10.0f, 0.01f);  // the good track still plays
}

TEST_F(AnimatorTest, WithoutAControllerNothingMovesOrBreaks) {
    auto* anim = figure->AddComponent<Animator>();
    anim->SetTrigger("Idle");
    EXPECT_FALSE(anim->Play("idle"));
    StepFrames(3);
    EXPECT_EQ(leg->localPosition(), Vector3(0.2f, -0.1f, 0));
    EXPECT_EQ(anim->layerCount(), 0);
    EXPECT_EQ(anim->GetCurrentStateName(), "");
}

class AnimatorData : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/engine/animation/assets");
    }
    // Undoes the set-up in reverse: loaded assets are dropped before the scene fixture is torn
    // down.
    void TearDown() override {
        Resources::UnloadAll();
        SceneFixture::TearDown();
    }
};

TEST_F(AnimatorData, ControllerAndClipsLoadFromData) {
    auto ctrl = Resources::LoadAsset<AnimatorController>("Data/Walker");
    ASSERT_TRUE(ctrl);
    // The message is only evaluated when the check fails, so `front()` is never called on an empty
    // list here. The next check relies on the same.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
    EXPECT_TRUE(ctrl->Check().empty()) << ctrl->Check().front();
    ASSERT_EQ(ctrl->layers.size(), 1u);
    const AnimatorLayer& base = ctrl->layers[0];
    EXPECT_EQ(base.defaultState, "idle");
    ASSERT_EQ(base.states.size(), 2u);
    ASSERT_TRUE(base.states[1].clip);
    EXPECT_EQ(base.states[1].clip->events.size(), 2u);
    EXPECT_EQ(base.states[1].clip->tracks[0].rotations[1], Vector3(35, 0, 0));
    EXPECT_EQ(base.transitions[0].conditions[0].mode, AnimatorConditionMode::If);

    GameObject* go = Create("Walker");
    Create("Leg", go->transform());
    auto* anim = go->AddComponent<Animator>();
    anim->controller = ctrl;
    // Set before the first frame and without a Rebind; the trigger must survive until that frame
    // takes the transition to "run".
    anim->SetTrigger("Run");
    StepFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "run");
}

// A loaded clip turns its rotations into quaternions once, and what
// slerping between each two needs of them alone; sampling them gives the
// very values of turning the Euler keys at each sample and slerping them,
// and so does the sample of a whole track (keys looked up once).
TEST_F(AnimatorData, LoadedRotationKeysSampleAsTheirEulerAngles) {
    auto ctrl = Resources::LoadAsset<AnimatorController>("Data/Walker");
    ASSERT_TRUE(ctrl && ctrl->layers[0].states[1].clip);
    const AnimationClip& loaded = *ctrl->layers[0].states[1].clip;
    AnimationClip plain = loaded;  // the same keys, no quaternions made
    for (BoneTrack& t : plain.tracks) {
        // The copy took the prepared quaternions along. Emptying both lists makes sampling work
        // from the Euler keys, which gives the values to compare with.
        t.rotationKeys.clear();
        t.rotationSpans.clear();
    }
    // Exact comparison of each component, with no tolerance, because the prepared path must give
    // the same bits.
    auto same = [](Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    ASSERT_FALSE(loaded.tracks.empty());
    for (size_t k = 0; k < loaded.tracks.size(); ++k) {
        ASSERT_EQ(loaded.tracks[k].rotationKeys.size(), loaded.tracks[k].rotations.size());
        // There is one span between each two neighbouring keys, so one fewer than keys. A track
        // without rotations would fail here, so each track in the loaded clip needs at least one.
        ASSERT_EQ(loaded.tracks[k].rotationSpans.size() + 1, loaded.tracks[k].rotations.size());
        // These times go to the samplers without LocalTime, so 10 is not wrapped into the clip
        // first.
        for (float t : {0.0f, 0.05f, 0.21f, 0.37f, 0.5f, 0.83f, 10.0f}) {
            Quaternion a, b;
            const bool sampled = loaded.SampleRotation(loaded.tracks[k], t, a);
            ASSERT_EQ(sampled, plain.SampleRotation(plain.tracks[k], t, b));
            EXPECT_TRUE(same(a, b)) << "track " << k << " at " << t;
            AnimationClip::TrackSample whole;
            loaded.SampleTrack(loaded.tracks[k], t, whole);
            Vector3 p, s;
            ASSERT_EQ(whole.hasRotation, sampled);
            ASSERT_EQ(whole.hasPosition, plain.SamplePosition(plain.tracks[k], t, p));
            ASSERT_EQ(whole.hasScale, plain.SampleScale(plain.tracks[k], t, s));
            if (sampled) {
                EXPECT_TRUE(same(whole.rotation, b)) << "track " << k << " at " << t;
            }
            if (whole.hasPosition) {
                EXPECT_TRUE(whole.position.x == p.x && whole.position.y == p.y && whole.position.z == p.z);
            }
            if (whole.hasScale) {
                EXPECT_TRUE(whole.scale.x == s.x && whole.scale.y == s.y && whole.scale.z == s.z);
            }
        }
    }
}

// Slerp from what it needs of its ends, worked out once, is Slerp to the bit:
// ends far apart, close together (the lerp), on opposite sides (the sign
// flip) and the same; t below, inside and past 0..1.
TEST(QuaternionSlerpSpan, GivesSlerpsVeryValues) {
    // In the third pair the second quaternion has only negative components, while the first has
    // none below zero. Their dot product is therefore negative, which is what calls for the sign
    // flip.
    const Quaternion pairs[][2] = {
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-40, 95, 5)},
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10.5f, 20, 30)},
        {Quaternion::Euler(0, 30, 0), {-0.1f, -0.9f, -0.2f, -0.3f}},
        {Quaternion::identity(), Quaternion::identity()},
    };
    for (const auto& p : pairs) {
        const Quaternion::SlerpSpan span = Quaternion::SlerpSpan::Of(p[0], p[1]);
        for (float t : {-0.5f, 0.0f, 0.001f, 0.3f, 0.5f, 0.97f, 1.0f, 2.0f}) {
            // A span belongs to its two ends in that order, and the first end still has to be
            // passed along with it.
            const Quaternion a = Quaternion::Slerp(p[0], span, t), b = Quaternion::Slerp(p[0], p[1], t);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << t;
        }
    }
}

// Each case starts from a fresh controller that passes the check and spoils one thing in it. The
// lambdas capture nothing, which lets them be stored as plain function pointers.
TEST(AnimatorControllerCheck, ReportsWhatCannotWork) {
    struct Case {
        const char* what;
        void (*spoil)(AnimatorController&);
        const char* problem;
    };
    const Case cases[] = {
        {"transition to a missing state", [](AnimatorController& c) { c.layers[0].transitions[0].to = "jump"; },
         "to 'jump' is not one of the layer's states"},
        {"condition on a missing parameter",
         [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "Jump"; },
         "no parameter 'Jump'"},
        {"float tested like a trigger",
         [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "MoveWeight"; },
         "parameter 'MoveWeight' cannot be tested that way"},
        {"blend by a trigger", [](AnimatorController& c) { c.layers[0].states[0].blendParameter = "Run"; },
         "blends by 'Run', which is no float parameter"},
        {"default state missing", [](AnimatorController& c) { c.layers[0].defaultState = "sleep"; },
         "default state 'sleep' is not one of its states"},
        {"state named twice", [](AnimatorController& c) { c.layers[0].states[1].name = "idle"; },
         "state 'idle' is named twice"},
        {"no way out", [](AnimatorController& c) { c.layers[0].transitions[0].conditions.clear(); },
         "neither a condition nor an exit time"},
    };
    for (const Case& k : cases) {
        AnimatorController c;
        c.parameters = {Param("Run", AnimatorParameterType::Trigger), Param("MoveWeight", AnimatorParameterType::Float)};
        c.layers.push_back({});
        c.layers[0].name = "Base";
        c.layers[0].states = {State("idle", nullptr), State("run", nullptr)};
        c.layers[0].transitions = {On("", "run", "Run")};
        ASSERT_TRUE(c.Check().empty()) << c.Check().front();
        k.spoil(c);
        std::vector<std::string> problems = c.Check();
        bool found = false;
        // Looks through all the problems, because one change can cause several: renaming "run" to
        // "idle" gives a double name and also leaves the transition to "run" without its target.
        for (const std::string& p : problems) found |= p.find(k.problem) != std::string::npos;
        EXPECT_TRUE(found) << k.what << ": " << (problems.empty() ? "no problem" : problems.front());
    }
    AnimationClip clip;
    // Three key times with the last out of order, and two rotations to go with them: exactly two
    // problems, the order first. The empty position and scale lists are not reported, as a track
    // need not key every channel.
    clip.tracks.push_back({"Leg", {0.0f, 0.5f, 0.25f}, {}, {Vector3(), Vector3()}, {}, {}, {}});
    std::vector<std::string> problems = clip.Check();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("key time 0.25 comes before"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("2 rotations for 3 key times"), std::string::npos) << problems[1];
}

}  // namespace
