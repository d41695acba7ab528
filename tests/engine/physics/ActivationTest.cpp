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
