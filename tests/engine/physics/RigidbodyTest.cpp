#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheyShould) {
    // mass 2, one step of 1/60 s, no gravity
    struct Case {
        ForceMode mode;
        Vector3 amount;
        Vector3 expected;
    };
    // Impulse is divided by the mass, 4 / 2 = 2, and Force by the mass and the step rate, 120 / 2
    // / 60 = 1. Acceleration leaves the mass out, 60 / 60 = 1, and VelocityChange is taken as it
    // is.
    const Case cases[] = {
        {ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}},
        {ForceMode::Force, {0, 0, 120}, {0, 0, 1}},
        {ForceMode::Acceleration, {60, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Ball("Body", {0, 0, 0});
        rb->mass = 2.0f;
        rb->AddForce(c.amount, c.mode);
        StepFrames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb->velocity.y, c.expected.y, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb->velocity.z, c.expected.z, 1e-4f) << static_cast<int>(c.mode);
        // Applied once only.
        StepFrames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected.x, 1e-4f);
        // Each case puts its ball at the origin, so the old one has to be gone at once or the two
        // would overlap and push each other.
        Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndUpFallingOffToTheRadius) {
    Rigidbody* near = Ball("Near", {3, 0, 0});
    // At 10.5 units the centre is outside the explosion radius of 10, so the velocity must stay
    // exactly zero.
    Rigidbody* far = Ball("Far", {-10.5f, 0, 0});
    Rigidbody* ground = Ball("Level", {0, 0, 5});
    for (Rigidbody* rb : {near, far, ground}) rb->AddExplosionForce(10, {0, 0, 0}, 10, 2, ForceMode::Impulse);
    ground->AddExplosionForce(0, {0, 0, 0}, 10);  // nothing
    StepFrames(1);
    // Full force 10 at the centre, 7 at 3 units; direction from (0,-2,0).
    Vector3 dir = Vector3(3, 2, 0).normalized();
    // The strength uses the distance to the real centre, 10 * (1 - 3 / 10) = 7; only the direction
    // uses the point lowered by 2. The expected parts are about 5.82 along x and 3.88 along y.
    EXPECT_NEAR(near->velocity.x, 7.0f * dir.x, 1e-3f);
    EXPECT_NEAR(near->velocity.y, 7.0f * dir.y, 1e-3f);
    EXPECT_EQ(far->velocity, Vector3::zero());
    // This body is level with the centre, so without the lowered origin it would get no upward
    // part.
    EXPECT_GT(ground->velocity.z, 0.0f);
    EXPECT_GT(ground->velocity.y, 0.0f);
}

TEST_F(RigidbodyTest, VelocitySetByCodeAndGravity) {
    Rigidbody* rb = Ball("Body", {0, 10, 0}, 0.5f, true);
    rb->velocity = Vector3(1, 0, 0);
    StepSeconds(1.0f);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-3f);
    rb->velocity = Vector3::zero();
    rb->useGravity = false;
    StepFrames(10);
    // The comparison is exact: with gravity off and the velocity cleared, nothing from the earlier
    // second may linger.
    EXPECT_EQ(rb->velocity, Vector3::zero());

    // Gravity is shared by all bodies and read while stepping, so the change reaches a body that
    // already exists.
    Physics::gravity = Vector3(0, 0, 5);
    rb->useGravity = true;
    StepSeconds(1.0f);
    EXPECT_NEAR(rb->velocity.z, 5.0f, 0.01f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = Ball("Body", {0, 0, 0}, 0.5f, true);
    rb->constraints = kFreezePositionY;
    // Both axes get a velocity of 1, but y is frozen against this push and against gravity. Half a
    // second along x gives about 0.5, over the limit of 0.4.
    rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    StepSeconds(0.5f);
    EXPECT_NEAR(rb->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_GT(rb->transform()->position().x, 0.4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsCodeAndPushesDynamicOnes) {
    Rigidbody* pusher = Ball("Pusher", {0, 0, 0}, 0.5f);
    pusher->isKinematic = true;
    Rigidbody* ball = Ball("Ball", {1.2f, 0, 0}, 0.5f);
    auto* log = ball->gameObject()->AddComponent<ContactRecorder>();
    for (int i = 1; i <= 30; ++i) {
        // The centres start 1.2 apart and the radii add up to 1, so the surfaces meet when the
        // pusher reaches 0.2, on the fourth step.
        pusher->MovePosition({i * 0.05f, 0, 0});
        StepFrames(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.5f, 1e-4f);
    // With the pusher at 1.5 the ball cannot be nearer than about 2.5; the lower limit leaves room
    // for solver error.
    EXPECT_GT(ball->transform()->position().x, 2.2f);
    EXPECT_EQ(log->Count("collide Pusher"), 1);

    // Dynamic again: it falls once gravity is on.
    pusher->isKinematic = false;
    pusher->useGravity = true;
    // Half a second of free fall is about 1.2 units, well past the limit of 0.5.
    StepSeconds(0.5f);
    EXPECT_LT(pusher->transform()->position().y, -0.5f);
}

TEST_F(RigidbodyTest, RagdollLimbSwitchedFromKinematicTakesTheImpulse) {
    // The limb lies under a figure that moves by code; while kinematic it
    // follows the figure.
    GameObject* figure = At("Figure", {0, 0, 0});
    GameObject* limb = At("Limb", {0, 1, 0}, figure->transform());
    limb->AddComponent<CapsuleCollider>()->enabled();
    auto* rb = limb->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    StepFrames(1);
    figure->transform()->SetPosition({0, 0, 5});
    StepFrames(1);
    // The limb keeps its local offset of (0, 1, 0), so moving the figure by 5 carries it to (0, 1,
    // 5). The query after it shows that the collider went along, not just the transform.
    EXPECT_EQ(limb->transform()->position(), Vector3(0, 1, 5));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 5}, 0.1f)), std::vector<std::string>{"Limb"});

    rb->isKinematic = false;
    rb->useGravity = true;
    // No step runs between leaving kinematic mode and this call, so the impulse must survive the
    // switch and arrive in full.
    rb->AddForce(Vector3(0, 0, 1) * 15, ForceMode::Impulse);
    StepFrames(1);
    EXPECT_NEAR(rb->velocity.z, 15.0f, 1e-3f);
}

TEST_F(RigidbodyTest, CenterOfMassFollowsTheColliders) {
    GameObject* go = At("Body", {0, 0, 0});
    auto* a = go->AddComponent<SphereCollider>();
    a->center = {0, 2, 0};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    StepFrames(1);
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 2, 0));
    rb->SetCenterOfMass({0, 0, 0});
    StepFrames(1);
    // A centre set by hand outlives a step and is not recomputed from the colliders.
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0, 0));
    rb->ResetCenterOfMass();
    // The reset is read back without a step, so it has to take effect at once. World and local
    // centres agree here because the body stands unrotated at the origin.
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 2, 0));
    EXPECT_EQ(rb->worldCenterOfMass(), Vector3(0, 2, 0));
}

TEST_F(RigidbodyTest, SleepAndWakeUp) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* rb = Ball("Ball", {0, 0.5f, 0}, 0.5f, true);
    // The ball rests exactly on the floor, whose top is at y = 0, so gravity gives it no reason to
    // wake during the next step.
    rb->Sleep();
    StepFrames(1);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    StepFrames(1);
    EXPECT_FALSE(rb->IsSleeping());
    // One step at nearly 5 units per second lifts it by about 0.08, to 0.58; a ball still asleep
    // would be at 0.5.
    EXPECT_GT(rb->transform()->position().y, 0.55f);
}

TEST_F(RigidbodyTest, CharacterJointHoldsALimbAtItsAnchor) {
    GameObject* arm = At("Arm", {0, 5, 0});
    auto* capsule = arm->AddComponent<CapsuleCollider>();
    capsule->height = 1.0f;
    capsule->radius = 0.1f;
    // Half the height below the origin, so the capsule's top end lies at the object's origin,
    // which is also the anchor.
    capsule->center = {0, -0.5f, 0};
    arm->AddComponent<Rigidbody>();
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->anchor = {0, 0, 0};
    joint->axis = {0, -1, 0};
    StepSeconds(2.0f);
    // Hanging from the world at (0,5,0): the top of the arm stays there.
    EXPECT_LT(Vector3::Distance(arm->transform()->position(), {0, 5, 0}), 0.05f);

    // Without the joint it falls.
    joint->SetEnabled(false);
    StepSeconds(0.5f);
    // Half a second of falling takes it from 5 to about 3.8.
    EXPECT_LT(arm->transform()->position().y, 4.0f);
}

TEST_F(RigidbodyTest, JointBetweenTwoBodiesKeepsThemTogether) {
    GameObject* upper = At("Upper", {0, 5, 0});
    upper->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* upperBody = upper->AddComponent<Rigidbody>();
    upperBody->isKinematic = true;
    GameObject* lower = At("Lower", {0, 4, 0});
    lower->AddComponent<SphereCollider>()->radius = 0.2f;
    lower->AddComponent<Rigidbody>();
    auto* joint = lower->AddComponent<CharacterJoint>();
    joint->connectedBody = upperBody;
    // The anchor is in the lower body's space: (0, 4, 0) plus 1 up is the upper body's origin.
    // Swinging about that point keeps the distance at 1, so the check holds at any angle.
    joint->anchor = {0, 1, 0};
    joint->axis = {0, 1, 0};
    StepSeconds(1.0f);
    EXPECT_NEAR(Vector3::Distance(lower->transform()->position(), upper->transform()->position()), 1.0f, 0.05f);
}

}  // namespace

namespace {

/// A ragdoll limb as a living figure carries it: an arm hanging by a joint
/// from a kinematic shoulder at (0, 5, 0), kinematic itself, with its
/// collider (centred half-way down the arm) off until death.
class LimbFixture : public PhysicsFixture {
protected:
    struct Arm {
        GameObject* shoulder;
        GameObject* arm;
        CapsuleCollider* capsule;
        Rigidbody* armBody;
    };
    Arm ParkedArm() {
        GameObject* shoulder = At("Shoulder", {0, 5, 0});
        auto* shoulderBody = shoulder->AddComponent<Rigidbody>();
        shoulderBody->isKinematic = true;
        GameObject* arm = At("Arm", {0, 5, 0}, shoulder->transform());
        auto* capsule = arm->AddComponent<CapsuleCollider>();
        capsule->radius = 0.1f;
        capsule->height = 1.0f;
        capsule->center = {0, -0.5f, 0};
        capsule->SetEnabled(false);
        auto* armBody = arm->AddComponent<Rigidbody>();
        armBody->isKinematic = true;
        auto* joint = arm->AddComponent<CharacterJoint>();
        joint->connectedBody = shoulderBody;
        joint->axis = {0, -1, 0};
        return {shoulder, arm, capsule, armBody};
    }
};

class RagdollJoint : public LimbFixture {};

TEST_F(RagdollJoint, LimbStaysOnItsJointWhenItsColliderComesOnLater) {
    // A ragdoll limb: kinematic with its collider off until death; then the
    // collider (centred half-way down the limb) comes on and the limb hangs
    // from the joint.
    auto [shoulder, arm, capsule, armBody] = ParkedArm();
    StepFrames(2);

    capsule->SetEnabled(true);
    armBody->isKinematic = false;
    armBody->AddForce({2, 0, 0}, ForceMode::Impulse);
    StepSeconds(2.0f);
    EXPECT_LT(Vector3::Distance(arm->transform()->position(), {0, 5, 0}), 0.05f);
    EXPECT_NEAR(armBody->worldCenterOfMass().y, 4.5f, 0.15f);
}

}  // namespace

namespace {

class NestedBodies : public PhysicsFixture {};

TEST_F(NestedBodies, ChildBodyMovesByItsOwnSimulationNotTwice) {
    // Both fall freely; the child's body registers first. Writing the
    // child back before its parent would add the parent's fall to it.
    GameObject* root = At("Root", {0, 10, 0});
    GameObject* limb = At("Limb", {5, 10, 0}, root->transform());
    limb->AddComponent<SphereCollider>();
    limb->AddComponent<Rigidbody>();
    root->AddComponent<SphereCollider>();
    root->AddComponent<Rigidbody>();
    StepSeconds(1.0f);
    float drop = 10.0f - root->transform()->position().y;
    EXPECT_NEAR(drop, 4.9f, 0.2f);
    // Counting the parent's fall twice would leave the limb about 4.9 units below the root after
    // this second.
    EXPECT_NEAR(limb->transform()->position().y, root->transform()->position().y, 1e-3f);
    EXPECT_NEAR(limb->transform()->position().x, 5.0f, 1e-3f);
}

}  // namespace

namespace {

class ParkedLimbs : public LimbFixture {};

TEST_F(ParkedLimbs, LimbMovedWhileAtRestHangsWhereItIsWhenHandedToThePhysics) {
    // A living figure's limbs: kinematic, colliders off, carried around by
    // code. When one turns dynamic it hangs from the joint at the place the
    // figure has now (not where it stood when the joint was made), and its
    // still-kinematic parent holds it there while it moves on.
    auto [shoulder, arm, capsule, armBody] = ParkedArm();
    for (int i = 1; i <= 30; ++i) {
        shoulder->transform()->SetPosition({0.1f * static_cast<float>(i), 5, 0});
        StepFrames(1);
    }

    capsule->SetEnabled(true);
    armBody->isKinematic = false;
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(arm->transform()->position(), {3, 5, 0}), 0.05f);
    shoulder->transform()->SetPosition({3, 6, 0});
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(arm->transform()->position(), {3, 6, 0}), 0.05f);
}

}  // namespace
