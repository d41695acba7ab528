#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsActivation : public PhysicsFixture {};

/// Destroys a named object when it gets a trigger callback.
class DestroyOnEnter : public Behaviour {
public:
    GameObject* victim = nullptr;
    void OnTriggerEnter(Collider&) override {
        if (victim) Object::Destroy(victim);
        victim = nullptr;
    }
};

TEST_F(PhysicsActivation, BodyOnADeactivatedObjectDoesNotCollide) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.5f, true);
    ball->gameObject()->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(ball->transform()->position().y, 3.0f);  // not simulated
    PhysicsWorld* world = PhysicsWorld::Of(scene.get(), false);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->BodyCount(), 0);
    EXPECT_EQ(world->ColliderCount(), 1);

    // Back on: it falls and lands.
    ball->gameObject()->SetActive(true);
    StepSeconds(4.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"collide Ball"});
    EXPECT_TRUE(ball->IsSleeping());

    // The floor switched off: the sleeping ball wakes and falls through
    // without a callback.
    floor->gameObject()->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(floorLog->events.size(), 1u);
}

TEST_F(PhysicsActivation, DisabledColliderGetsNoExitAndEntersAgainWhenBack) {
    auto* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true)->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    auto* ballCollider = ball->GetComponent<SphereCollider>();
    StepFrames(2);
    ASSERT_EQ(gate->events, std::vector<std::string>{"enter Ball"});

    ballCollider->SetEnabled(false);
    StepFrames(3);
    EXPECT_EQ(gate->events, std::vector<std::string>{"enter Ball"});
    ballCollider->SetEnabled(true);
    StepFrames(2);
    EXPECT_EQ(gate->events, (std::vector<std::string>{"enter Ball", "enter Ball"}));

    // Deactivating the whole object behaves the same.
    ball->gameObject()->SetActive(false);
    StepFrames(2);
    ball->gameObject()->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(gate->events, (std::vector<std::string>{"enter Ball", "enter Ball", "enter Ball"}));
}

TEST_F(PhysicsActivation, ColliderChangedWhileSwitchedOffComesBackAsItIsNow) {
    // A gate 2 wide at the origin; a kinematic trigger ball at x = 3. The
    // ball's object is switched off, changed, and switched on again: what
    // it touches and its bounds follow its shape now.
    struct Case {
        const char* name;
        float radiusBefore;
        void (*change)(SphereCollider&);
        bool touches;
        float extent;  // of its bounds afterwards
    };
    const Case cases[] = {
        {"unchanged", 0.5f, [](SphereCollider&) {}, false, 0.5f},
        {"radius grown", 0.5f, [](SphereCollider& s) { s.radius = 2.5f; }, true, 2.5f},
        {"radius shrunk", 2.5f, [](SphereCollider& s) { s.radius = 0.5f; }, false, 0.5f},
        {"object scaled up", 0.5f, [](SphereCollider& s) { s.transform()->SetLocalScale({5, 5, 5}); }, true, 2.5f},
        {"moved next to it", 0.5f, [](SphereCollider& s) { s.transform()->SetPosition({1.2f, 0, 0}); }, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<ContactRecorder>();
        Rigidbody* ball = Ball("Ball", {3, 0, 0}, c.radiusBefore);
        ball->isKinematic = true;
        auto* sphere = ball->GetComponent<SphereCollider>();
        sphere->isTrigger = true;
        StepFrames(2);
        ball->gameObject()->SetActive(false);
        StepFrames(1);
        gate->events.clear();
        c.change(*sphere);
        ball->gameObject()->SetActive(true);
        StepFrames(2);
        EXPECT_EQ(gate->events, c.touches ? std::vector<std::string>{"enter Ball"} : std::vector<std::string>{});
        EXPECT_NEAR(sphere->bounds().extents.x, c.extent, 1e-4f);
    }
}

TEST_F(PhysicsActivation, ColliderSwitchedOnAfterAnotherWentOffHasItsOwnShape) {
    // What one collider left behind when switched off is used by the next
    // that comes on; that one touches with its own shape. A gate 2 wide at
    // the origin; the second collider's object stands at x = 2.5.
    struct Case {
        const char* name;
        bool firstIsBox;  // else a sphere of radius 0.3
        bool secondIsBox;
        bool touches;
        float extent;  // of the second's bounds
    };
    const Case cases[] = {
        {"sphere off, box 3 wide on", false, true, true, 1.5f},
        {"box 3 wide off, sphere on", true, false, false, 0.3f},
        {"box off, box on", true, true, true, 1.5f},
    };
    auto add = [](GameObject* go, bool box) -> Collider* {
        if (box) {
            auto* c = go->AddComponent<BoxCollider>();
            c->size = Vector3(3, 3, 3);
            c->isTrigger = true;
            return c;
        }
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = 0.3f;
        c->isTrigger = true;
        return c;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<ContactRecorder>();
        GameObject* first = At("First", {0, 20, 0});
        first->AddComponent<Rigidbody>()->isKinematic = true;
        add(first, c.firstIsBox);
        GameObject* second = At("Second", {2.5f, 0, 0});
        second->SetActive(false);
        second->AddComponent<Rigidbody>()->isKinematic = true;
        Collider* secondCollider = add(second, c.secondIsBox);
        StepFrames(2);
        first->SetActive(false);
        second->SetActive(true);
        StepFrames(2);
        EXPECT_EQ(gate->events, c.touches ? std::vector<std::string>{"enter Second"} : std::vector<std::string>{});
        EXPECT_NEAR(secondCollider->bounds().extents.x, c.extent, 1e-4f);
    }
}

TEST_F(PhysicsActivation, BodyChangedWhileSwitchedOffComesBackWithItsSettingsNow) {
    // A ball with gravity above the floor, switched off, changed and
    // switched on again: it falls or stays as its settings say now.
    struct Case {
        const char* name;
        bool kinematicBefore;
        void (*change)(Rigidbody&);
        bool falls;
    };
    const Case cases[] = {
        {"dynamic, unchanged", false, [](Rigidbody&) {}, true},
        {"made kinematic", false, [](Rigidbody& rb) { rb.isKinematic = true; }, false},
        {"made dynamic", true, [](Rigidbody& rb) { rb.isKinematic = false; }, true},
        {"gravity off", false, [](Rigidbody& rb) { rb.useGravity = false; }, false},
        {"frozen in y", false, [](Rigidbody& rb) { rb.constraints = kFreezePositionY; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        Rigidbody* ball = Ball("Ball", {0, 5, 0}, 0.5f, true);
        ball->isKinematic = c.kinematicBefore;
        StepFrames(2);
        ball->gameObject()->SetActive(false);
        ball->transform()->SetPosition({0, 5, 0});
        ball->velocity = Vector3::zero();  // as a pool does (a body keeps its velocity)
        c.change(*ball);
        ball->gameObject()->SetActive(true);
        StepSeconds(0.5f);
        const float y = ball->transform()->position().y;
        if (c.falls)
            EXPECT_LT(y, 4.0f);
        else
            EXPECT_NEAR(y, 5.0f, 1e-4f);
    }
}

TEST_F(PhysicsActivation, ColliderDestroyedThisFrameGetsNoCallback) {
    auto* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true)->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {0, 10, 0});
    std::vector<std::string> ballEvents;
    ball->gameObject()->AddComponent<ContactRecorder>()->copy = &ballEvents;
    StepFrames(1);
    ball->transform()->SetPosition({0, 0, 0});
    Object::Destroy(ball->gameObject());  // goes at the end of the next frame
    StepFrames(1);
    EXPECT_TRUE(gate->events.empty());
    EXPECT_TRUE(ballEvents.empty());
    StepFrames(2);
    EXPECT_TRUE(gate->events.empty());
}

TEST_F(PhysicsActivation, ColliderDestroyedByAnEarlierCallbackOfTheSameStepIsSkipped) {
    // Two balls land in a gate in one step; the gate's handler destroys the
    // second one before its turn.
    GameObject* gateGo = Box("Gate", {0, 0, 0}, {4, 4, 4}, true)->gameObject();
    auto* gate = gateGo->AddComponent<ContactRecorder>();
    auto* killer = gateGo->AddComponent<DestroyOnEnter>();
    Rigidbody* first = Ball("First", {0, 10, 0});
    Rigidbody* second = Ball("Second", {0, 20, 0});
    std::vector<std::string> secondEvents;
    second->gameObject()->AddComponent<ContactRecorder>()->copy = &secondEvents;
    StepFrames(1);
    killer->victim = second->gameObject();
    first->transform()->SetPosition({-1, 0, 0});
    second->transform()->SetPosition({1, 0, 0});
    StepFrames(3);
    EXPECT_EQ(gate->events, std::vector<std::string>{"enter First"});
    EXPECT_TRUE(secondEvents.empty());
}

TEST_F(PhysicsActivation, DormantSceneHoldsCollidersWithoutAWorld) {
    Scene dormant(Scene::Kind::Dormant);
    GameObject* go = dormant.CreateGameObject("Template");
    auto* c = go->AddComponent<SphereCollider>();
    go->AddComponent<Rigidbody>();
    EXPECT_EQ(PhysicsWorld::Of(&dormant, true), nullptr);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);

    // Moved into the live scene it joins the world.
    scene->Adopt(go);
    StepFrames(1);
    EXPECT_NE(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
}

}  // namespace
