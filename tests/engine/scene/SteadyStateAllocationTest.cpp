// Objects switched off and on again every frame, as pools do, make no heap
// allocation once the scene has run that pattern.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/core/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

/// Counts its hooks without allocating.
class HookCounter : public Behaviour {
public:
    int enables = 0, disables = 0, updates = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
};

/// Switches its child back on from its own OnEnable (a nested change).
class ChildWaker : public Behaviour {
public:
    GameObject* child = nullptr;
    void OnEnable() override {
        if (child) child->SetActive(true);
    }
    void OnDisable() override {
        if (child) child->SetActive(false);
    }
};

/// Starts a short sequence every frame (one with a nested step, one that
/// ends at once, one stopped while it waits) and counts what they did.
class Sequencer : public Behaviour {
public:
    int blinks = 0, nestedDone = 0, atOnce = 0, stopped = 0;
    CoroutineHandle waiting;
    void Update() override {
        StartCoroutine(Blink());
        StartCoroutine(AtOnce());
        StopCoroutine(waiting);
        waiting = StartCoroutine(Forever());
    }
    Coroutine Blink() {
        co_await NextFrame();
        co_await Nested();
        ++blinks;
    }
    Coroutine Nested() {
        co_await WaitForSeconds(0.02f);
        ++nestedDone;
    }
    Coroutine AtOnce() {
        ++atOnce;
        co_return;
    }
    Coroutine Forever() {
        ++stopped;
        for (;;) co_await NextFrame();
    }
};

class SceneSteadyState : public SceneFixture {};

TEST_F(SceneSteadyState, PooledHierarchiesSwitchedOffAndOnEveryFrameAllocateNothing) {
    // Four pooled roots, each with two children, one of which its root's
    // behaviour switches from its own hooks.
    std::vector<GameObject*> roots;
    std::vector<HookCounter*> counters;
    for (int i = 0; i < 4; ++i) {
        GameObject* root = Create("Pooled");
        counters.push_back(root->AddComponent<HookCounter>());
        GameObject* a = Create("A", root->transform());
        counters.push_back(a->AddComponent<HookCounter>());
        GameObject* b = Create("B", root->transform());
        counters.push_back(b->AddComponent<HookCounter>());
        root->AddComponent<ChildWaker>()->child = b;
        roots.push_back(root);
    }
    auto frame = [&](int i) {
        for (GameObject* root : roots) root->SetActive(i % 2 == 0);
        StepFrames(1);
    };
    for (int i = 0; i < 10; ++i) frame(i);
    AllocationScope scope;
    for (int i = 10; i < 70; ++i) frame(i);
    EXPECT_EQ(scope.Made(), 0);
    // Each object, on when made, went off 35 times and on again 34 times,
    // and updated on the 35 frames it was on.
    for (HookCounter* c : counters) {
        EXPECT_EQ(c->enables, 1 + 34);
        EXPECT_EQ(c->disables, 35);
        EXPECT_EQ(c->updates, 35);
    }
}

TEST_F(SceneSteadyState, SequencesStartedEveryFrameAllocateNothing) {
    // Sequences end, are stopped or run on while new ones start; their
    // frames and the scheduler's records are used again.
    std::vector<Sequencer*> sequencers;
    for (int i = 0; i < 3; ++i) sequencers.push_back(Create("Sequencer")->AddComponent<Sequencer>());
    StepFrames(20);
    AllocationScope scope;
    StepFrames(60);
    EXPECT_EQ(scope.Made(), 0);
    for (Sequencer* s : sequencers) {
        // Started on 80 frames; each blink ends three frames after its start
        // (a frame, then 0.02 s), so the last three are still waiting.
        EXPECT_EQ(s->atOnce, 80);
        EXPECT_EQ(s->stopped, 80);
        EXPECT_EQ(s->blinks, 80 - 3);
        EXPECT_EQ(s->nestedDone, 80 - 3);
    }
    EXPECT_EQ(scene->coroutines().Count(), 3u * (3 + 1));
}

TEST_F(SceneSteadyState, PooledObjectsWithRunningSequencesSwitchedOffAndOnAllocateNothing) {
    // Switching the object off ends its sequences; back on, it starts new ones.
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Create("Pooled");
        go->AddComponent<Sequencer>();
        pooled.push_back(go);
    }
    auto frame = [&](int i) {
        for (GameObject* go : pooled) go->SetActive(i % 3 != 2);
        StepFrames(1);
    };
    for (int i = 0; i < 12; ++i) frame(i);
    AllocationScope scope;
    for (int i = 12; i < 72; ++i) frame(i);
    EXPECT_EQ(scope.Made(), 0);
    // Two frames on of every three: no blink lives long enough to finish.
    for (GameObject* go : pooled) {
        auto* s = go->GetComponent<Sequencer>();
        EXPECT_EQ(s->atOnce, 48);
        EXPECT_EQ(s->blinks, 0);
    }
    EXPECT_EQ(scene->coroutines().Count(), 0u);
}

}  // namespace
