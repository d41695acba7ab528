/*
 * Puts colliders where plain arithmetic gives the answer, then checks that sphere overlaps and
 * raycasts agree with it, often with one probe just short of a surface and one just past it.
 * Colliders that were just added are queried with no step in between, so a query has to notice
 * them by itself. Where a test moves or rescales a collider by code, it runs a step before asking
 * again. The last test leaves queries for contacts: a recorder on each of two objects keeps the
 * colliders its collisions name, and these are compared after a second of falling.
 */
#include "tests/engine/physics/PhysicsFixture.h"
#include <cmath>

namespace {

class PhysicsQueries : public PhysicsFixture {};

TEST_F(PhysicsQueries, OverlapSphereReachesShapesNotCentres) {
    // Small colliders (radius 0.25): one just inside, one just outside.
    struct Case {
        const char* name;
        Vector3 position;
        bool found;
    };
    const Case cases[] = {
        {"At9.9", {9.9f, 0, 0}, true},
        {"At10.5", {0, 0, 10.5f}, false},
        {"At10.2", {0, 10.2f, 0}, true},   // surface at 9.95
        {"At10.3", {-10.3f, 0, 0}, false}, // surface at 10.05
    };
    // The radius of 0.25 decides the close cases: a centre at 10.2 is outside the query's 10
    // units, yet its surface at 9.95 is inside. A test by centres would miss it.
    for (const Case& c : cases) At(c.name, c.position)->AddComponent<SphereCollider>()->radius = 0.25f;
    auto found = Names(Physics::OverlapSphere({0, 0, 0}, 10.0f));
    for (const Case& c : cases) {
        bool in = std::find(found.begin(), found.end(), c.name) != found.end();
        EXPECT_EQ(in, c.found) << c.name;
    }
}

TEST_F(PhysicsQueries, OverlapSphereFiltersByLayerAndKeepsCreationOrder) {
    int player = LayerMask::NameToLayer("Player"), enemy = LayerMask::NameToLayer("Enemy");
    const char* names[] = {"E1", "P1", "E2", "E3"};
    for (const char* n : names) {
        GameObject* go = At(n, {0, 0, 0});
        go->layer = n[0] == 'E' ? enemy : player;
        go->AddComponent<CapsuleCollider>()->isTrigger = true;  // figures' colliders are triggers
    }
    // Moved so that the tree order differs from creation order.
    scene->roots()[0]->transform()->SetPosition({3, 0, 0});
    // E1 is now 3 units out, still within the radius of 5, so the move may change its place in the
    // tree but not whether it is found.
    StepFrames(1);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::GetMask("Enemy"))),
              (std::vector<std::string>{"E1", "E2", "E3"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::GetMask("Player"))),
              std::vector<std::string>{"P1"});
    // Every collider here is a trigger, so the calls above show that triggers count by default,
    // and Ignore must leave nothing.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5, LayerMask::GetMask("Enemy"), QueryTriggerInteraction::Ignore)
                    .empty());
    // The reusing form gives the same and clears what the list held.
    std::vector<Collider*> reused(7, nullptr);
    // The list starts with seven nulls and three colliders match. It must shrink to those three,
    // as a leftover entry would show up in the comparison of names below.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 5, reused, LayerMask::GetMask("Enemy")), 3);
    EXPECT_EQ(Names(reused), (std::vector<std::string>{"E1", "E2", "E3"}));
}

TEST_F(PhysicsQueries, ShapesScaleWithTheObject) {
    GameObject* parent = At("Parent", {0, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    // The ball's combined scale is (4, 2, 2). The probes come along y, where the scale is 2, so
    // they also show that the largest axis sets the radius in all directions: scaled by y alone
    // the ball would end at 1, not 2.
    GameObject* ball = At("Ball", {0, 0, 0}, parent->transform());
    ball->transform()->SetLocalScale({2, 1, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;  // largest axis 4 → radius 2
    auto* box = At("Box", {20, 0, 0})->AddComponent<BoxCollider>();
    box->size = {1, 1, 1};
    box->center = {0, 1, 0};
    box->transform()->SetLocalScale({1, 4, 1});  // spans y 2..6
    // The probe's lowest point is at 2.9 - 1 = 1.9, inside the radius of 2; from 3.1 it is at 2.1
    // and misses.
    EXPECT_EQ(Physics::OverlapSphere({0, 2.9f, 0}, 1).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 3.1f, 0}, 1).empty());
    // The same check for the box, whose centre offset is scaled too: 1 * 4 = 4, give or take half
    // of the height 4. From above the probe reaches 6.5 - 0.6 = 5.9, from below 1.3 + 0.6 = 1.9.
    EXPECT_EQ(Physics::OverlapSphere({20, 6.5f, 0}, 0.6f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({20, 1.3f, 0}, 0.6f).empty());
    Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vector3(20, 4, 0));
    EXPECT_EQ(b.size(), Vector3(1, 4, 1));

    // Scale changed at run time.
    parent->transform()->SetLocalScale({1, 1, 1});
    StepFrames(1);
    // With the parent back at 1 the ball's largest axis is 2 and its radius 1. The probe that used
    // to hit now stops at 1.9, and one centred at 1.9 reaches down to 0.9.
    EXPECT_TRUE(Physics::OverlapSphere({0, 2.9f, 0}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 1.9f, 0}, 1).size(), 1u);
}

TEST_F(PhysicsQueries, StaticColliderMovedByCodeIsFoundAtItsNewPlace) {
    auto* c = At("Gate", {0, 0, 0})->AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
    // The object has no Rigidbody, so the new place has to come from its transform.
    c->transform()->SetPosition({50, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({50, 0, 0}, 1).size(), 1u);
}

TEST_F(PhysicsQueries, DynamicBodyIsFoundWhereTheStepLeftIt) {
    Rigidbody* rb = Ball("Runner", {0, 0, 0}, 0.5f);
    rb->velocity = Vector3(60, 0, 0);  // 1 unit per step
    StepFrames(5);
    EXPECT_NEAR(rb->transform()->position().x, 5.0f, 1e-3f);
    // The probe is small, so the ball's queried place has to match its transform closely; the
    // empty result at the origin shows that nothing stays behind at the start.
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), std::vector<std::string>{"Runner"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST_F(PhysicsQueries, RaycastFindsTheWallWithNormalAndDistance) {
    BoxCollider* wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    wall->gameObject()->layer = LayerMask::NameToLayer("Wall");
    Box("Gate", {0, 0, 5}, {4, 4, 1}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask("Wall")));
    EXPECT_EQ(hit.collider, wall);
    // The wall is 1 thick and centred at z = 10, so its near face is at 9.5, and its normal points
    // back at the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 9.5f));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // Without a mask the trigger in front is the first hit; ignoring
    // triggers it is the wall again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Gate");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall);
    // A limit of 9 ends the ray half a unit before the wall's face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.0f, LayerMask::GetMask("Wall")));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask("Enemy")));
    // Gate and wall both lie ahead and no mask is given, so the miss is due to the zero direction
    // alone.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsQueries, QueriesWithoutAWorldFindNothing) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Asked after the queries on purpose: looking for colliders in an empty scene must not create
    // a world.
    EXPECT_EQ(PhysicsWorld::Of(scene.get(), false), nullptr);
}

}  // namespace

namespace {

class PhysicsTouching : public PhysicsFixture {};

TEST_F(PhysicsTouching, ASphereExactlyTouchingABoxFaceOverlapsItAndAHairFurtherDoesNot) {
    // A 2-wide box at the origin: each face one unit out. Radius 1.5 centred
    // 2.5 out along a face's normal touches that face at one point.
    Box("Box", {0, 0, 0}, {2, 2, 2});
    // The next float above 2.5 is about 0.00000024 further out. 2.5, 1.5 and 1 are exact as
    // floats, so the touching case has a gap of exactly zero, and any tolerance added to the
    // overlap test would fail the second check.
    const float touching = 2.5f, apart = std::nextafter(2.5f, 3.0f);
    const Vector3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 n : normals) {
        EXPECT_EQ(Physics::OverlapSphere(n * touching, 1.5f).size(), 1u) << n.x << n.y << n.z;
        EXPECT_TRUE(Physics::OverlapSphere(n * apart, 1.5f).empty()) << n.x << n.y << n.z;
    }
}

/// Writes down which of its colliders each contact of its object names.
class ColliderRecorder : public Behaviour {
public:
    // Filled in step, so the same index in both lists belongs to the same contact.
    std::vector<const Collider*> mine, others;
    void OnCollisionEnter(Collision& c) override {
        for (int i = 0; i < c.contactCount(); ++i) {
            mine.push_back(c.GetContact(i).thisCollider);
            others.push_back(c.GetContact(i).otherCollider);
        }
    }
};

TEST_F(PhysicsTouching, AContactOnTheSecondColliderOfATwoColliderBodyNamesThatCollider) {
    // A body with two boxes 6 apart falls onto a pad under the second only.
    for (bool onChildren : {false, true}) {
        SCOPED_TRACE(onChildren ? "colliders on children" : "colliders on the body object");
        GameObject* pad = Box("Pad", {3, -0.5f, 0}, {2, 1, 2})->gameObject();
        auto* padLog = pad->AddComponent<ColliderRecorder>();
        GameObject* body = At("Body", {0, 1, 0});
        auto* bodyLog = body->AddComponent<ColliderRecorder>();
        BoxCollider* parts[2];
        for (int i = 0; i < 2; ++i) {
            // The child's position is given in world space, level with the body at y = 1. The
            // other form reaches the same place through the collider's centre, which is relative
            // to the body.
            GameObject* holder = onChildren ? At(i ? "Second" : "First", {i ? 3.0f : -3.0f, 1, 0}, body->transform())
                                            : body;
            parts[i] = holder->AddComponent<BoxCollider>();
            if (!onChildren) parts[i]->center = {i ? 3.0f : -3.0f, 0, 0};
        }
        // The pad holds the body up 3 units to one side of its middle, so without frozen rotation
        // it would tip over on landing.
        body->AddComponent<Rigidbody>()->constraints = kFreezeRotation;
        StepSeconds(1.0f);
        // Without this check the loop would pass on an empty list, even if the body never landed.
        ASSERT_FALSE(padLog->others.empty());
        for (const Collider* c : padLog->others) EXPECT_EQ(c, parts[1]);
        ASSERT_FALSE(bodyLog->mine.empty());
        for (const Collider* c : bodyLog->mine) EXPECT_EQ(c, parts[1]);
        // Both passes share one scene and use the same places, so the first pair must be gone at
        // once, before the second is built.
        Object::DestroyImmediate(body);
        Object::DestroyImmediate(pad);
    }
}

}  // namespace
