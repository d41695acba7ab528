/*
 * Builds small hierarchies through the scene fixture and checks how a Transform combines its local
 * values with its parent's, what reparenting keeps, and how children are found and ordered.
 * Vectors are mostly compared through Near, which allows for float rounding. The pose test at the
 * end moves two like hierarchies side by side, one with SetLocalPose and one with the separate
 * setters, and reads change versions to tell whether a call changed anything.
 */
#include "engine/scene/Transform.h"

#include "engine/math/Mathf.h"
#include "tests/support/SceneFixture.h"

namespace {

class TransformTest : public SceneFixture {};

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // The tolerance bounds the length of the difference, not the components one by one.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    Transform* p = Create("p")->transform();
    Transform* c = Create("c", p)->transform();
    // The child is placed before its parent moves, so its world values must follow later changes
    // above it. Scale makes (0, 0, 2) into (0, 0, 4), the yaw turns that to (4, 0, 0), and the
    // parent's position adds 1 in x.
    c->SetLocalPosition({0, 0, 2});
    p->SetPosition({1, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    // local +z of a parent yawed +90 is world +x; scaled by 2
    EXPECT_TRUE(Near(c->position(), {5, 0, 0}));
    EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Transform* p = Create("p")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));

    Transform* kept = Create("kept")->transform();
    kept->SetPosition({1, 2, 3});
    // Keeping the world placement means new local values: undoing the parent's position and yaw
    // turns (1, 2, 3) into local (-3, 2, -9).
    kept->SetParent(p, true);
    EXPECT_TRUE(Near(kept->position(), {1, 2, 3}));
    EXPECT_TRUE(Near(kept->forward(), {0, 0, 1}));

    Transform* local = Create("local")->transform();
    local->SetPosition({1, 2, 3});
    // Here the local values stay and the world placement jumps: (1, 2, 3) yawed by 90 is (3, 2,
    // -1), which lands at (13, 2, -1).
    local->SetParent(p, false);
    EXPECT_TRUE(Near(local->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(local->position(), p->TransformPoint({1, 2, 3})));

    kept->SetParent(nullptr, true);
    EXPECT_TRUE(Near(kept->position(), {1, 2, 3}));
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    Transform* a = Create("a")->transform();
    Transform* b = Create("b", a)->transform();
    // b is already a child of a, so this would close a loop. The call must leave both links as
    // they were and log one line.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(TransformTest, PointRoundTripsThroughScaledRotatedChain) {
    Transform* p = Create("p")->transform();
    p->SetPosition({3, -1, 7});
    p->SetRotation(Quaternion::Euler(10, 40, 25));
    // Unequal scale above a rotated child shears its space, so the inverse has to undo the chain
    // step by step; one combined rotation and scale could not describe it.
    p->SetLocalScale({1, 2, 0.5f});
    Transform* c = Create("c", p)->transform();
    c->SetLocalPosition({1, 1, 1});
    c->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    Vector3 world(4, 5, 6);
    // The tolerance is ten times the default because rounding builds up over the way in and back.
    EXPECT_TRUE(Near(c->TransformPoint(c->InverseTransformPoint(world)), world, 1e-3f));
    EXPECT_TRUE(Near(c->InverseTransformDirection(c->TransformDirection({0, 0, 1})), {0, 0, 1}));
}

TEST_F(TransformTest, AxesOfAnObjectFacingPlusX) {
    Transform* t = Create()->transform();
    t->SetForward({1, 0, 0});
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->right(), {0, 0, -1}));
    EXPECT_TRUE(Near(t->up(), {0, 1, 0}));
    t->SetForward({0, 0, 5});  // not unit: the setter normalises
    EXPECT_TRUE(Near(t->forward(), {0, 0, 1}));
}

TEST_F(TransformTest, RotateInSelfSpaceUsesOwnAxes) {
    Transform* t = Create()->transform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    t->Rotate({-90, 0, 0});                         // pitch up about its own right axis (-z)
    EXPECT_TRUE(Near(t->forward(), {0, 1, 0}));
    Transform* w = Create()->transform();
    w->SetRotation(Quaternion::Euler(0, 90, 0));
    // The second yaw adds to the first: 90 + 90 = 180 degrees, which faces -z.
    w->Rotate({0, 90, 0}, Space::World);
    EXPECT_TRUE(Near(w->forward(), {0, 0, -1}));
}

TEST_F(TransformTest, LocalEulerAnglesReadBackIn0To360) {
    Transform* t = Create()->transform();
    // Negative angles come back as the same turn within one circle: -30 + 360 = 330 and -90 + 360
    // = 270.
    t->SetLocalEulerAngles({-30, -90, 0});
    Vector3 e = t->localEulerAngles();
    EXPECT_NEAR(e.x, 330.0f, 1e-3f);
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(TransformTest, FindAndSiblingOrder) {
    Transform* root = Create("root")->transform();
    Transform* a = Create("a", root)->transform();
    Transform* b = Create("b", root)->transform();
    Create("deep", b);
    EXPECT_EQ(root->Find("b/deep")->name(), "deep");
    EXPECT_EQ(root->Find("missing"), nullptr);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An empty path names no child, not the transform itself; nor do empty steps.
    for (const char* path : {"", "/", "/b", "b//deep"}) EXPECT_EQ(root->Find(path), nullptr) << path;
}

TEST_F(TransformTest, GetChildOutsideTheChildrenGivesNone) {
    Transform* root = Create("root")->transform();
    Transform* a = Create("a", root)->transform();
    Transform* b = Create("b", root)->transform();
    // Checks the count, each valid index, and two indices beyond either end. With no children
    // left, 0 and 1 are the ones past the end.
    auto check = [&](std::vector<Transform*> kids) {
        // ASSERT_EQ returns from the lambda alone, so a wrong count skips the index checks here
        // but the test goes on.
        ASSERT_EQ(root->childCount(), int(kids.size()));
        for (int i = 0; i < int(kids.size()); ++i) EXPECT_EQ(root->GetChild(i), kids[size_t(i)]);
        for (int i : {-1, -2, int(kids.size()), int(kids.size()) + 1}) EXPECT_EQ(root->GetChild(i), nullptr) << i;
    };
    check({a, b});
    a->SetParent(nullptr);  // a child leaves: the last index moves down with it
    check({b});
    Object::DestroyImmediate(b->gameObject());
    check({});
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivatesInHierarchy) {
    GameObject* hidden = Create("hidden");
    hidden->SetActive(false);
    GameObject* go = Create("go");
    // go is never switched off itself; it is inactive through its parent, which is why leaving
    // that parent is enough to make it active again.
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace

namespace {

class LocalPose : public SceneFixture {};

// Setting all three local parts at once moves the subtree as the three
// setters do; the same pose again changes nothing, not even the version
// that tells the physics the object was moved by code.
TEST_F(LocalPose, MovesLikeTheThreeSettersAndTheSamePoseChangesNothing) {
    // a and b are twins with a child at the same local offset, so any difference between the
    // children comes from the way their parents were moved.
    GameObject* a = Create("a");
    GameObject* kidA = Create("kid", a->transform());
    GameObject* b = Create("b");
    GameObject* kidB = Create("kid", b->transform());
    kidA->transform()->SetLocalPosition({0, 1, 0});
    kidB->transform()->SetLocalPosition({0, 1, 0});
    const Vector3 p(1, 2, 3), s(2, 2, 2);
    const Quaternion q = Quaternion::Euler({10, 20, 30});
    a->transform()->SetLocalPose(p, q, s);
    b->transform()->SetLocalPosition(p);
    b->transform()->SetLocalRotation(q);
    b->transform()->SetLocalScale(s);
    EXPECT_EQ(kidA->transform()->position(), kidB->transform()->position());
    EXPECT_EQ(kidA->transform()->rotation(), kidB->transform()->rotation());

    const uint32_t version = a->transform()->changeVersion(), kidVersion = kidA->transform()->changeVersion();
    a->transform()->SetLocalPose(p, q, s);
    EXPECT_EQ(a->transform()->changeVersion(), version);
    EXPECT_EQ(kidA->transform()->changeVersion(), kidVersion);
    // Only the scale differs now. The child sits at local (0, 1, 0), so its distance from a drops
    // from 2 to 1, and its own version must change although none of its local values did.
    a->transform()->SetLocalPose(p, q, Vector3(1, 1, 1));
    b->transform()->SetLocalScale(Vector3(1, 1, 1));
    EXPECT_NE(kidA->transform()->changeVersion(), kidVersion);
    EXPECT_EQ(kidA->transform()->position(), kidB->transform()->position());
}

}  // namespace
