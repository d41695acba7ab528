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

}  // namespace
