/*
 * Guards the shortcut by which the step passes over bodies that nothing has changed: whatever code
 * sets on a body must still take effect. Two table-driven tests bring a ball to a known state,
 * asleep on a floor or gliding freely, then apply one change, step, and check the outcome. Each
 * case gets a new scene, so no body carries over to the next. The last test checks that a
 * collision reports the velocities from before the step, even when only the steps have altered
 * them.
 */
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsSync : public PhysicsFixture {};

// A body asleep on the floor is passed over by the step while nothing about
// it changes; every change that code makes must still reach it.
TEST_F(PhysicsSync, ASleepingBodyTakesEveryChangeMadeByCode) {
    // One row of the table: change runs once on the sleeping ball, then the given number of frames
    // pass before check.
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> change;
        int frames;
        std::function<void(Rigidbody*)> check;
    };
    // The checks capture these helpers by reference, so they must be declared before the table and
    // live as long as it does.
    auto x = [](Rigidbody* rb) { return rb->transform()->position().x; };
    auto y = [](Rigidbody* rb) { return rb->transform()->position().y; };
    // The angle is in degrees. At 5 rad/s, 10 frames turn the ball by up to 5 * 10 / 60 = 0.83
    // rad, about 48 degrees, so the limit of 20 leaves room for friction.
    auto turned = [](Rigidbody* rb) { return Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()); };
    const Case cases[] = {
        {"velocity", [](Rigidbody* rb) { rb->velocity = {3, 0, 0}; }, 30,
         [&](Rigidbody* rb) { EXPECT_GT(x(rb), 1.0f); }},
        {"angular velocity", [](Rigidbody* rb) { rb->angularVelocity = {0, 5, 0}; }, 10,
         [&](Rigidbody* rb) { EXPECT_GT(turned(rb), 20.0f); }},
        {"impulse", [](Rigidbody* rb) { rb->AddForce({2, 0, 0}, ForceMode::Impulse); }, 30,
         [&](Rigidbody* rb) { EXPECT_GT(x(rb), 0.3f); }},
        {"force", [](Rigidbody* rb) { rb->AddForce({600, 0, 0}); }, 30, [&](Rigidbody* rb) { EXPECT_GT(x(rb), 1.0f); }},
        {"torque impulse", [](Rigidbody* rb) { rb->AddTorque({0, 2, 0}, ForceMode::Impulse); }, 10,
         [&](Rigidbody* rb) { EXPECT_GT(turned(rb), 20.0f); }},
        {"wake up", [](Rigidbody* rb) { rb->WakeUp(); }, 1, [](Rigidbody* rb) { EXPECT_FALSE(rb->IsSleeping()); }},
        {"teleport", [](Rigidbody* rb) { rb->transform()->SetPosition({3, 3, 0}); }, 30,
         [&](Rigidbody* rb) {
             EXPECT_NEAR(x(rb), 3.0f, 1e-3f);
             // A body that took the new position but stayed asleep would hang at y = 3.
             EXPECT_LT(y(rb), 2.5f);  // and falls from there
         }},
        {"move position", [](Rigidbody* rb) { rb->MovePosition({2, 0.5f, 0}); }, 1,
         [&](Rigidbody* rb) { EXPECT_NEAR(x(rb), 2.0f, 0.05f); }},
        {"kinematic, then moved", [](Rigidbody* rb) {
             rb->isKinematic = true;
             // A kinematic body is not pulled down, so the height must still be 3 after 30 frames.
             rb->transform()->SetPosition({0, 3, 0});
         }, 30, [&](Rigidbody* rb) { EXPECT_NEAR(y(rb), 3.0f, 1e-4f); }},
        {"gravity off, then up", [](Rigidbody* rb) {
             rb->useGravity = false;
             // Rising at 1 unit/s for 60 frames takes the ball from 0.5 to 1.5, which holds only
             // if gravity is really off.
             rb->velocity = {0, 1, 0};
         }, 60, [&](Rigidbody* rb) { EXPECT_NEAR(y(rb), 1.5f, 0.05f); }},
        {"drag", [](Rigidbody* rb) {
             // Without drag the ball could cover 5 * 0.5 = 2.5 units in the 30 frames; the check
             // allows 0.3.
             rb->drag = 50.0f;
             rb->velocity = {5, 0, 0};
         }, 30, [&](Rigidbody* rb) { EXPECT_LT(x(rb), 0.3f); }},
        {"frozen x", [](Rigidbody* rb) {
             rb->constraints = kFreezePositionX | kFreezeRotationY;
             // x is frozen and z is not, so the check can tell a constraint from a body that never
             // woke: z may cover up to 2 * 0.5 = 1 unit.
             rb->velocity = {3, 0, 2};
             rb->angularVelocity = {0, 5, 0};
         }, 30, [&](Rigidbody* rb) {
             EXPECT_NEAR(x(rb), 0.0f, 1e-3f);
             EXPECT_GT(rb->transform()->position().z, 0.5f);
             EXPECT_EQ(rb->velocity.x, 0.0f);
             EXPECT_NEAR(rb->angularVelocity.y, 0.0f, 1e-4f);
         }},
        {"mass", [](Rigidbody* rb) {
             rb->mass = 4.0f;
             // The impulse must be divided by the mass set just before it: 4 / 4 = 1 unit/s.
             rb->AddForce({4, 0, 0}, ForceMode::Impulse);
         }, 1, [](Rigidbody* rb) { EXPECT_NEAR(rb->velocity.x, 1.0f, 0.05f); }},
        {"layer the floor ignores", [](Rigidbody* rb) { rb->gameObject()->layer = LayerMask::NameToLayer("Crashed"); },
         60, [&](Rigidbody* rb) { EXPECT_LT(y(rb), -1.0f); }},
        {"collider grows", [](Rigidbody* rb) { rb->GetComponent<SphereCollider>()->radius = 1.0f; }, 30,
         [&](Rigidbody* rb) { EXPECT_GT(y(rb), 0.8f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        // The matrix is static and outlives the scene, so it is put back before the one pair this
        // test needs is set.
        Physics::ResetLayerCollisionMatrix();
        int wall = LayerMask::NameToLayer("Wall"), crashed = LayerMask::NameToLayer("Crashed");
        Physics::IgnoreLayerCollision(wall, crashed);
        Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject()->layer = wall;
        Rigidbody* rb = Ball("Ball", {0, 0.5f, 0}, 0.5f, true);
        StepSeconds(4.0f);
        // The case would prove nothing on a ball still awake. A failed ASSERT leaves the whole
        // test, so later cases do not run.
        ASSERT_TRUE(rb->IsSleeping());
        // The checks on x measure from 0, so the ball must not have drifted while settling.
        ASSERT_NEAR(x(rb), 0.0f, 1e-3f);
        c.change(rb);
        StepFrames(c.frames);
        c.check(rb);
    }
}

// A body the step alone moves is passed over the same way; a change of its
// settings must still reach it.
TEST_F(PhysicsSync, AGlidingBodyTakesEveryChangeMadeByCode) {
    // Same scheme as above, but the ball is in free motion when the change is made.
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> change;
        std::function<void(Rigidbody*)> check;  // after 30 more frames
    };
    const Case cases[] = {
        {"drag", [](Rigidbody* rb) { rb->drag = 50.0f; }, [](Rigidbody* rb) { EXPECT_LT(rb->velocity.x, 0.5f); }},
        {"gravity on", [](Rigidbody* rb) { rb->useGravity = true; },
         [](Rigidbody* rb) { EXPECT_LT(rb->velocity.y, -4.0f); }},
        {"frozen x", [](Rigidbody* rb) { rb->constraints = kFreezePositionX; },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->transform()->position().x, 1.0f / 3.0f, 0.02f); }},
        {"kinematic", [](Rigidbody* rb) { rb->isKinematic = true; },
         [](Rigidbody* rb) { EXPECT_NEAR(rb->transform()->position().x, 1.0f / 3.0f, 0.02f); }},
        {"mass", [](Rigidbody* rb) {
             rb->mass = 4.0f;
             // The new mass must already count for this impulse: 2 - 8 / 4 = 0.
             rb->AddForce({-8, 0, 0}, ForceMode::Impulse);
         }, [](Rigidbody* rb) { EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        Rigidbody* rb = Ball("Ball", {0, 0, 0});
        rb->velocity = {2, 0, 0};
        // Ten frames at 2 units/s bring the ball to x = 2 * 10 / 60 = 1/3, where the "frozen x"
        // and "kinematic" cases expect it to stay.
        StepFrames(10);
        ASSERT_FALSE(rb->IsSleeping());
        c.change(rb);
        StepFrames(30);
        c.check(rb);
    }
}

TEST_F(PhysicsSync, AHitReportsEachSidesVelocityFromBeforeTheStep) {
    // A resting target, and a ball gliding at it that code set going once:
    // from then on only the steps change its velocity (drag slows it).
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* target = Ball("Target", {0, 0.5f, 0}, 0.5f, true);
    auto* targetLog = target->gameObject()->AddComponent<ContactRecorder>();
    StepSeconds(4.0f);
    ASSERT_TRUE(target->IsSleeping());
    targetLog->hits.clear();  // its landing on the floor
    // At y = 0.55 and without gravity the ball passes 0.05 above the floor, so its first hit is
    // the target.
    Rigidbody* mover = Ball("Mover", {-4, 0.55f, 0}, 0.5f, false);
    mover->drag = 0.5f;
    auto* moverLog = mover->gameObject()->AddComponent<ContactRecorder>();
    mover->velocity = {6, 0, 0};
    Vector3 before;
    for (int frame = 0; frame < 120 && moverLog->hits.empty(); ++frame) {
        // Read before each step, so when the loop ends this holds the velocity from just before
        // the step that hit.
        before = mover->velocity;
        StepFrames(1);
    }
    ASSERT_EQ(moverLog->hits.size(), 1u);
    ASSERT_EQ(targetLog->hits.size(), 1u);
    // Drag takes about 0.5 per unit travelled: roughly 3 units to the contact turn 6 into 4.5. A
    // report based on the velocity code last set would show 6 and fail below.
    ASSERT_LT(before.x, 5.0f);  // drag has slowed it by then
    // The other's velocity minus one's own, as they were before the step.
    EXPECT_NEAR(moverLog->hits[0].relativeVelocity.x, -before.x, 1e-4f);
    EXPECT_NEAR(targetLog->hits[0].relativeVelocity.x, before.x, 1e-4f);
    EXPECT_NEAR(targetLog->hits[0].relativeVelocity.y, 0.0f, 1e-4f);
}

}  // namespace
