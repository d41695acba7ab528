/*
 * Runs small scenes through the physics step and checks what the contact callbacks tell each side
 * of a hit. A test places colliders and bodies with the fixture's helpers, adds a ContactRecorder
 * to the objects whose view matters, steps the simulation and compares what was recorded.
 * Recorders have to be attached before stepping, since they hold just what was delivered to them.
 * Normals point from the other object towards the receiver, and relative velocity is the other's
 * minus the receiver's.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class CollisionEvents : public PhysicsFixture {};

TEST_F(CollisionEvents, FastProjectileHittingAWallReportsTheWallNormal) {
    // A 0.1-wide arrow at 120 units/s covers 2 units per step; the wall is
    // 0.2 thick.
    BoxCollider* wall = Box("Wall", {0, 0, 10}, {6, 6, 0.2f});
    wall->gameObject()->layer = LayerMask::NameToLayer("Wall");
    auto* wallLog = wall->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* arrow = Ball("Arrow", {0, 0, 0}, 0.05f);
    arrow->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    arrow->velocity = Vector3(0, 0, 120);
    auto* arrowLog = arrow->gameObject()->AddComponent<ContactRecorder>();

    StepSeconds(0.5f);
    ASSERT_EQ(arrowLog->hits.size(), 1u);
    const auto& hit = arrowLog->hits[0];
    EXPECT_EQ(hit.other, "Wall");
    EXPECT_GT(hit.contacts, 0);
    EXPECT_NEAR(hit.normal.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The wall's near face is at 10 - 0.2 / 2 = 9.9.
    EXPECT_NEAR(hit.point.z, 9.9f, 0.1f);
    // The wall's velocity minus the arrow's (the swept step before the
    // contact may already have slowed the arrow a little).
    EXPECT_LT(hit.relativeVelocity.z, -100.0f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
    EXPECT_EQ(hit.gameObject, "Wall");
    // Box adds no Rigidbody, so the arrow finds no body on the wall, while the wall's own record
    // must show one.
    EXPECT_FALSE(hit.hasRigidbody);
    EXPECT_TRUE(hit.transformMatches);
    EXPECT_TRUE(hit.thisColliderIsMine);
    // The wall sees the mirrored contact.
    ASSERT_EQ(wallLog->hits.size(), 1u);
    EXPECT_EQ(wallLog->hits[0].other, "Arrow");
    EXPECT_NEAR(wallLog->hits[0].normal.z, 1.0f, 1e-3f);
    EXPECT_GT(wallLog->hits[0].relativeVelocity.z, 100.0f);
    EXPECT_TRUE(wallLog->hits[0].hasRigidbody);
    EXPECT_TRUE(wallLog->hits[0].thisColliderIsMine);
    // It did not pass through.
    EXPECT_LT(arrow->transform()->position().z, 10.0f);
}

TEST_F(CollisionEvents, RestingBodyEntersOnce) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject()->AddComponent<ContactRecorder>();
    GameObject* crate = At("Crate", {0, 1, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    crate->transform()->SetEulerAngles({0, 30, 0});
    StepSeconds(4.0f);
    // The whole list is compared, so a second enter during the four seconds, from jitter or from
    // falling asleep, would fail here.
    EXPECT_EQ(floor->events, std::vector<std::string>{"collide Crate"});
    // The floor's top is at -0.5 + 0.5 = 0, so a unit cube rests with its centre at 0.5. The yaw
    // set before the fall must survive the landing.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate->transform()->eulerAngles().y, 30.0f, 0.5f);
}

TEST_F(CollisionEvents, KinematicBodiesAgainstStaticGeometryReportNothing) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject()->AddComponent<ContactRecorder>();
    // Centre 0.3 with radius 0.5 puts the ball 0.2 deep into the floor: the shapes do overlap, so
    // an empty list cannot come from a miss.
    Rigidbody* rb = Ball("Mover", {0, 0.3f, 0});
    rb->isKinematic = true;
    StepFrames(5);
    EXPECT_TRUE(floor->events.empty());
}

TEST_F(CollisionEvents, IgnoredLayerPairsPassThrough) {
    int enemy = LayerMask::NameToLayer("Enemy"), crashed = LayerMask::NameToLayer("Crashed");
    Physics::IgnoreLayerCollision(enemy, crashed);
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer = crashed;
    Rigidbody* piece = Ball("Piece", {0, 1, 0}, 0.5f, true);
    piece->gameObject()->layer = enemy;
    StepSeconds(1.0f);
    // A ball that landed would stop at y = 0.5; below -1 its centre is past the underside of the
    // slab.
    EXPECT_LT(piece->transform()->position().y, -1.0f);

    // Matrix changed back at run time: a new piece lands.
    Physics::IgnoreLayerCollision(enemy, crashed, false);
    // x = 3 is still above the floor, which reaches to x = 5, and is clear of the first piece's
    // path.
    Rigidbody* other = Ball("Other", {3, 1, 0}, 0.5f, true);
    other->gameObject()->layer = enemy;
    StepSeconds(1.5f);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

class CollisionReceivers : public PhysicsFixture {};

TEST_F(CollisionReceivers, PartOnAChildReportsTheBodyAsTheOtherObject) {
    // A crate whose collider sits on a child: the floor sees the crate's
    // body object as Collision.gameObject; the child and the body object
    // both hear about the floor.
    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject()->AddComponent<ContactRecorder>();
    GameObject* crate = At("Crate", {0, 2, 0});
    crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<ContactRecorder>();
    GameObject* part = At("Part", {0, 2, 0}, crate->transform());
    part->AddComponent<BoxCollider>();
    auto* partLog = part->AddComponent<ContactRecorder>();
    StepSeconds(2.0f);
    ASSERT_EQ(floor->hits.size(), 1u);
    // The two names differ on purpose: other comes from the collider's object, gameObject from the
    // object that holds the body.
    EXPECT_EQ(floor->hits[0].other, "Part");
    EXPECT_EQ(floor->hits[0].gameObject, "Crate");
    EXPECT_TRUE(floor->hits[0].hasRigidbody);
    EXPECT_EQ(crateLog->events, std::vector<std::string>{"collide Floor"});
    EXPECT_EQ(partLog->events, std::vector<std::string>{"collide Floor"});
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.05f);
}

}  // namespace
