#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class TriggerEvents : public PhysicsFixture {};

TEST_F(TriggerEvents, BodyPassingThroughEntersAndExitsOnceOnBothSides) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {1, 4, 4}, true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {-3, 0, 0}, 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactRecorder>();
    ball->velocity = Vector3(6, 0, 0);  // 0.1 per step: many steps inside

    // After 0.45 s the ball is at -3 + 6 * 0.45 = -0.3. It touches the gate from -0.75 to 0.75, so
    // it is inside now, and a further second takes it to 5.7, well clear.
    StepSeconds(0.45f);
    EXPECT_EQ(gateLog->events, std::vector<std::string>{"enter Ball"});
    EXPECT_EQ(ballLog->events, std::vector<std::string>{"enter Gate"});
    StepSeconds(1.0f);
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    // The trigger did not stop it.
    EXPECT_GT(ball->transform()->position().x, 3.0f);
}

TEST_F(TriggerEvents, TwoTriggersTouchedInOneStepEachEnterOnce) {
    // The two boxes share the face at x = 0: this one spans -2 to 0, the other 0 to 2.
    auto* left = Box("Left", {-1, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<ContactRecorder>();
    auto* right = Box("Right", {1, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* player = Ball("Player", {0, 10, 0});
    auto* playerLog = player->gameObject()->AddComponent<ContactRecorder>();
    StepFrames(2);
    // Nothing may be reported while the player is 10 units up, so the events below can only come
    // from the jump.
    EXPECT_TRUE(playerLog->events.empty());

    // Teleported by code onto the seam of both.
    player->transform()->SetPosition({0, 0, 0});
    StepFrames(30);
    EXPECT_EQ(left->events, std::vector<std::string>{"enter Player"});
    EXPECT_EQ(right->events, std::vector<std::string>{"enter Player"});
    // The order of the two enters within one step is left open, so each is counted by itself; the
    // size check below then rules out further events.
    EXPECT_EQ(playerLog->Count("enter Left"), 1);
    EXPECT_EQ(playerLog->Count("enter Right"), 1);
    EXPECT_EQ(playerLog->events.size(), 2u);
}

TEST_F(TriggerEvents, StaticGeometryInsideAStaticTriggerIsNoPair) {
    // Neither side has a body: nothing to report (as for the ground under a
    // gate).
    auto* trigger = Box("Trigger", {0, 0, 0}, {4, 4, 4}, true)->gameObject()->AddComponent<ContactRecorder>();
    // It spans y -1.5 to -0.5, fully within the trigger's height, so the empty list is not for
    // want of overlap.
    Box("Ground", {0, -1, 0}, {10, 1, 10});
    StepFrames(5);
    EXPECT_TRUE(trigger->events.empty());
}

TEST_F(TriggerEvents, KinematicTriggerTouchesStaticGeometryUnlessTheMatrixSaysNo) {
    struct Case {
        bool ignoreWall;
        size_t expected;
    };
    for (Case c : {Case{false, 1u}, Case{true, 0u}}) {
        // Each round gets its own scene and a reset matrix, since the matrix is shared by all
        // scenes and an ignored pair of layers would otherwise carry over to later rounds.
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        Physics::ResetLayerCollisionMatrix();
        int enemy = LayerMask::NameToLayer("Enemy"), wall = LayerMask::NameToLayer("Wall");
        if (c.ignoreWall) Physics::IgnoreLayerCollision(enemy, wall);
        BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        ground->gameObject()->layer = wall;
        GameObject* enemyGo = At("Enemy", {0, 0.4f, 0});
        enemyGo->layer = enemy;
        enemyGo->AddComponent<CapsuleCollider>()->isTrigger = true;
        // A body on one side is enough to make a pair with static geometry, even a kinematic one.
        auto* rb = enemyGo->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        auto* log = enemyGo->AddComponent<ContactRecorder>();
        StepFrames(3);
        // The overlap lasts for all three steps, yet only its beginning counts, hence one event
        // and not three.
        EXPECT_EQ(log->events.size(), c.expected) << "ignore wall " << c.ignoreWall;
    }
}

TEST_F(TriggerEvents, TogglingIsTriggerTakesEffectInTheNextStep) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {0, 2, 0}, 0.5f, true);
    // The fall of 1.5 units takes about 0.55 s; the rest of the time lets the ball settle.
    StepSeconds(2.0f);
    // Landed and rests on the solid floor, one collision.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"collide Ball"});

    floor->isTrigger = true;
    // The ball is already touching the floor and may have come to rest, so the changed flag alone
    // must end the solid contact, begin a trigger pair and let the ball drop.
    StepFrames(1);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"collide Ball", "enter Ball"}));
    StepSeconds(1.0f);
    EXPECT_LT(ball->transform()->position().y, -1.0f);  // fell through
    EXPECT_EQ(floorLog->events.back(), "exit Ball");

    // And back: a solid floor stops a second ball.
    floor->isTrigger = false;
    // Dropped at x = 3, clear of the first ball's path. That one is already far below the floor
    // and adds no event to the end of the list.
    Rigidbody* second = Ball("Second", {3, 2, 0}, 0.5f, true);
    StepSeconds(2.0f);
    EXPECT_NEAR(second->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->events.back(), "collide Second");
}

TEST_F(TriggerEvents, CollidersOnAChildReportToTheChildAndTheBodyObject) {
    auto* trap = Box("Trap", {0, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<ContactRecorder>();
    GameObject* root = At("Root", {-5, 0, 0});
    // The body is on the root, which has no collider, and the collider is on the child, which has
    // no body; the pair therefore needs both objects.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* rootLog = root->AddComponent<ContactRecorder>();
    GameObject* foot = At("Foot", {-5, 0, 2}, root->transform());
    foot->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* footLog = foot->AddComponent<ContactRecorder>();
    StepFrames(1);
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), rb);

    // The foot sits 2 units off the body's origin; only it reaches the trap.
    root->transform()->SetPosition({0, 0, -2});
    StepFrames(2);
    // The trap is told of the object that holds the collider, Foot, not of the one with the body.
    // On the other side both foot and root hear of it, once each.
    EXPECT_EQ(trap->events, std::vector<std::string>{"enter Foot"});
    EXPECT_EQ(footLog->events, std::vector<std::string>{"enter Trap"});
    EXPECT_EQ(rootLog->events, std::vector<std::string>{"enter Trap"});
}

TEST_F(TriggerEvents, ManyPairsBeginningAndEndingEveryStepEachEnterAndExitOnce) {
    // Kinematic sweepers, one per lane, each long enough to be inside several
    // gates of its lane at once, pass a field of gates: hundreds of pairs,
    // a few dozen touching at any time, new ones and ended ones every step.
    constexpr int kLanes = 12, kGates = 30;
    std::vector<ContactRecorder*> gates;
    for (int lane = 0; lane < kLanes; ++lane)
        for (int g = 0; g < kGates; ++g) {
            std::string name = "Gate" + std::to_string(lane) + "_" + std::to_string(g);
            // Lanes are 4 apart and the sweepers 0.5 wide, so a sweeper meets only the gates of
            // its own lane.
            auto* box = Box("Gate", {g * 2.0f, 0, lane * 4.0f}, {1, 1, 1}, true);
            box->gameObject()->name = name;
            gates.push_back(box->gameObject()->AddComponent<ContactRecorder>());
        }
    std::vector<Transform*> sweepers;
    std::vector<ContactRecorder*> sweeperLogs;
    for (int lane = 0; lane < kLanes; ++lane) {
        // The offset of 0.3 per lane spreads the sweepers, so that lanes do not all begin and end
        // their pairs in the same step.
        GameObject* go = At("Sweeper", {-8.0f - lane * 0.3f, 0, lane * 4.0f});
        go->name = "Sweeper" + std::to_string(lane);
        auto* box = go->AddComponent<BoxCollider>();
        // A sweeper touches a gate while their centres are less than 3.5 + 0.5 = 4 apart. With
        // gates every 2 units that is up to four at once, or about 48 over all lanes.
        box->size = {7, 0.5f, 0.5f};
        box->isTrigger = true;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        sweepers.push_back(go->transform());
        sweeperLogs.push_back(go->AddComponent<ContactRecorder>());
    }
    // 300 steps of 0.25 are 75 units. The last sweeper goes from -11.3 to 63.7, its rear end at
    // 60.2, past the last gate's far side at 58.5. With fewer steps some exits would be missing.
    for (int step = 0; step < 300; ++step) {
        for (Transform* t : sweepers) t->SetPosition(t->position() + Vector3(0.25f, 0, 0));
        StepFrames(1);
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        std::string sweeper = "Sweeper" + std::to_string(lane);
        for (int g = 0; g < kGates; ++g) {
            // Gates were added lane by lane, so this index has to follow the order of the loops
            // that made them.
            ContactRecorder* gate = gates[size_t(lane * kGates + g)];
            EXPECT_EQ(gate->events, (std::vector<std::string>{"enter " + sweeper, "exit " + sweeper}))
                << gate->gameObject()->name;
            std::string name = gate->gameObject()->name;
            EXPECT_EQ(sweeperLogs[size_t(lane)]->Count("enter " + name), 1) << name;
            EXPECT_EQ(sweeperLogs[size_t(lane)]->Count("exit " + name), 1) << name;
        }
        // One enter and one exit for each of 30 gates makes 60; together with the counts above
        // this leaves no room for any other event.
        EXPECT_EQ(sweeperLogs[size_t(lane)]->events.size(), size_t(2 * kGates));
    }
    // Ended pairs must be dropped, not just marked as no longer touching.
    EXPECT_EQ(PhysicsWorld::Of(scene.get())->PairCount(), 0);
}

}  // namespace

namespace {

class RestingBodies : public PhysicsFixture {};

TEST_F(RestingBodies, TriggerMovedByCodeOntoASleepingBodyEntersAndStaysEntered) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f, true);
    BoxCollider* zone = Box("Zone", {20, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactRecorder>();
    StepSeconds(4.0f);
    // The rest of the test means something only if the ball is asleep, so it stops here otherwise.
    ASSERT_TRUE(ball->IsSleeping());

    // The zone has no body and the ball is asleep, so neither is moved by the simulation. The
    // written transform alone has to bring about the enter, and later the exit.
    zone->transform()->SetPosition({0, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter Ball"});
    // Resting inside it for a long time is no exit.
    StepSeconds(4.0f);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter Ball"});
    zone->transform()->SetPosition({20, 0, 0});
    StepFrames(2);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

}  // namespace

namespace {

class TriggerHearing : public PhysicsFixture {};

/// Has a trigger hook, and nothing else.
class EnterCounter : public Behaviour {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// Trigger pairs that nobody hears are left out of the physics; each way a
// trigger hook can come to hear one still gets its enter, once.
TEST_F(TriggerHearing, AHookOnEitherObjectOrItsBodyOrAddedLaterHearsTheEnterOnce) {
    enum class Where { ColliderObject, BodyObject, AddedWhileInside };
    for (Where where : {Where::ColliderObject, Where::BodyObject, Where::AddedWhileInside}) {
        SCOPED_TRACE(static_cast<int>(where));
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        // A figure: a body on its root, its trigger on a child.
        GameObject* figure = At("Figure", {0, 0, 0});
        figure->AddComponent<Rigidbody>()->useGravity = false;
        GameObject* part = At("Part", {0, 0, 0}, figure->transform());
        part->AddComponent<SphereCollider>()->isTrigger = true;
        // Another figure's trigger walking into it.
        GameObject* other = At("Other", {3, 0, 0});
        auto* otherBody = other->AddComponent<Rigidbody>();
        otherBody->useGravity = false;
        other->AddComponent<SphereCollider>()->isTrigger = true;
        EnterCounter* counter = nullptr;
        if (where == Where::ColliderObject) counter = part->AddComponent<EnterCounter>();
        if (where == Where::BodyObject) counter = figure->AddComponent<EnterCounter>();
        otherBody->velocity = {-6, 0, 0};
        StepSeconds(0.5f);  // inside each other, not yet through
        if (where == Where::AddedWhileInside) {
            otherBody->velocity = {};
            StepSeconds(1.0f);  // both at rest for long enough to settle in the broadphase
            EXPECT_EQ(PhysicsWorld::Of(scene.get())->PairCount(), 0);
            counter = figure->AddComponent<EnterCounter>();
        }
        StepFrames(3);
        EXPECT_EQ(counter->enters, 1);
    }
}

}  // namespace

namespace {

// The solid side of a trigger pair may be the only one that hears it.
TEST_F(TriggerHearing, StaticGeometryThatHearsGetsTheTriggerPassingIt) {
    auto* wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
    auto* counter = wall->gameObject()->AddComponent<EnterCounter>();
    GameObject* figure = At("Figure", {-3, 0, 0});
    auto* body = figure->AddComponent<Rigidbody>();
    body->useGravity = false;
    figure->AddComponent<SphereCollider>()->isTrigger = true;
    body->velocity = {6, 0, 0};
    StepSeconds(1.0f);
    EXPECT_EQ(counter->enters, 1);
}

}  // namespace
