// Once a scene's physics has settled into a repeating pattern, its steps
// make no heap allocation: events, their points and their delivery reuse
// memory kept from earlier steps, and colliders and bodies switched off and
// on again take the proxies left by earlier ones.
#include "tests/engine/core/AllocationCounter.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

/// Counts its callbacks without allocating (ContactRecorder keeps strings).
class CallbackCounter : public Behaviour {
public:
    int enters = 0, exits = 0, collisions = 0, points = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(Collision& c) override {
        ++collisions;
        points += c.contactCount();
    }
};

class PhysicsSteadyState : public PhysicsFixture {
protected:
    /// Steps warmFrames and then frames more, calling move(frame) before
    /// each: allocations of the later ones.
    template <class Move>
    long AllocationsOver(int warmFrames, int frames, Move move) {
        int frame = 0;
        for (; frame < warmFrames; ++frame) {
            move(frame);
            StepFrames(1);
        }
        AllocationScope scope;
        for (int end = frame + frames; frame < end; ++frame) {
            move(frame);
            StepFrames(1);
        }
        return scope.Made();
    }
};

TEST_F(PhysicsSteadyState, TriggerPairsEnteringAndLeavingEveryStepAllocateNothing) {
    // A kinematic trigger jumps into a row of three gates on even frames
    // (beside them, touching all three) and out on odd ones: every step
    // starts or ends three pairs, delivered to both sides.
    std::vector<CallbackCounter*> gates;
    for (int i = 0; i < 3; ++i) {
        BoxCollider* gate = Box("Gate", {static_cast<float>(i) * 3.0f, 0, 0}, {2.5f, 2, 2}, true);
        gates.push_back(gate->gameObject()->AddComponent<CallbackCounter>());
    }
    Rigidbody* runner = Ball("Runner", {3, 10, 0}, 3.2f);
    runner->isKinematic = true;
    runner->GetComponent<SphereCollider>()->isTrigger = true;
    auto* runnerLog = runner->gameObject()->AddComponent<CallbackCounter>();
    auto move = [&](int frame) {
        runner->transform()->SetPosition(frame % 2 == 0 ? Vector3(3, 0, 2) : Vector3(3, 10, 2));
    };
    EXPECT_EQ(AllocationsOver(20, 60, move), 0);
    // The pattern really ran: 40 steps in, 40 out, with each gate.
    for (CallbackCounter* g : gates) {
        EXPECT_EQ(g->enters, 40);
        EXPECT_EQ(g->exits, 40);
    }
    EXPECT_EQ(runnerLog->enters, 40 * 3);
    EXPECT_EQ(runnerLog->exits, 40 * 3);
}

TEST_F(PhysicsSteadyState, BodiesLandingAnewEveryOtherStepAllocateNothing) {
    // Dynamic boxes put onto the floor on even frames (sunk a little, so
    // that they touch at once) and lifted away on odd ones: a collision
    // with its points every other step.
    auto* floorLog = Box("Floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject()->AddComponent<CallbackCounter>();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = At("Crate", {static_cast<float>(i) * 2.0f, 5, 0});
        go->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        go->AddComponent<CallbackCounter>();
        boxes.push_back(rb);
    }
    auto move = [&](int frame) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            float x = static_cast<float>(i) * 2.0f;
            boxes[i]->transform()->SetPosition(frame % 2 == 0 ? Vector3(x, 0.45f, 0) : Vector3(x, 5, 0));
            boxes[i]->transform()->SetRotation(Quaternion::identity());
            boxes[i]->velocity = Vector3(0, -1, 0);
            boxes[i]->angularVelocity = Vector3::zero();
        }
    };
    EXPECT_EQ(AllocationsOver(20, 60, move), 0);
    // Every landing was reported, with its points, to both sides.
    EXPECT_EQ(floorLog->collisions, 40 * 4);
    for (Rigidbody* rb : boxes) {
        auto* log = rb->GetComponent<CallbackCounter>();
        EXPECT_EQ(log->collisions, 40);
        EXPECT_GE(log->points, 40);
    }
}

}  // namespace

namespace {

TEST_F(PhysicsSteadyState, PooledObjectsSwitchedOffAndOnEveryFrameAllocateNothing) {
    // As a pool of arrows: kinematic bodies with a trigger, and dynamic
    // balls, all deactivated after one frame and reactivated the next,
    // coming back inside a gate (so each return enters it anew).
    auto* gateLog = Box("Gate", {0, 0, 0}, {6, 2, 2}, true)->gameObject()->AddComponent<CallbackCounter>();
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* arrow = Ball("Arrow", {static_cast<float>(i) - 1.0f, 0, 0}, 0.2f);
        arrow->isKinematic = true;
        arrow->GetComponent<SphereCollider>()->isTrigger = true;
        pooled.push_back(arrow->gameObject());
        pooled.push_back(Ball("Ball", {static_cast<float>(i) - 1.0f, 0.5f, 0}, 0.2f)->gameObject());
    }
    auto move = [&](int frame) {
        for (GameObject* go : pooled) {
            go->SetActive(frame % 2 == 0);
            go->transform()->SetPosition({go->transform()->position().x, 0, 0});
            if (auto* rb = go->GetComponent<Rigidbody>(); rb && !rb->isKinematic) rb->velocity = Vector3::zero();
        }
    };
    EXPECT_EQ(AllocationsOver(20, 60, move), 0);
    // Every return entered the gate again: six objects, 40 returns each.
    EXPECT_EQ(gateLog->enters, 40 * 6);
    EXPECT_EQ(gateLog->exits, 0);  // a collider switched off leaves without an exit
}

}  // namespace
