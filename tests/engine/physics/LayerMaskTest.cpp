/*
 * Checks the mapping between layer names, indices and mask bits, and the matrix that decides which
 * layers interact. The name tests call LayerMask directly; the last test steps a scene to show
 * that the matrix also governs trigger events and that a changed layer takes effect between steps.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class LayerMaskTest : public PhysicsFixture {};

TEST_F(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    for (const char* n : {"Player", "Enemy", "Wall", "Projectile", "Crashed"}) {
        int layer = LayerMask::NameToLayer(n);
        ASSERT_GT(layer, 0) << n;
        EXPECT_EQ(LayerMask::LayerToName(layer), n);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // Index 31 is in range but has no name and 40 is out of range; both give an empty string.
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask m = LayerMask::GetMask("Player", "Enemy");
    EXPECT_TRUE(m.Contains(LayerMask::NameToLayer("Player")));
    EXPECT_TRUE(m.Contains(LayerMask::NameToLayer("Enemy")));
    EXPECT_FALSE(m.Contains(0));
    // An unknown name adds no bit to the mask and is logged; the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Nope").value, LayerMask::GetMask("Enemy").value);
    EXPECT_TRUE(log->Contains("no layer named 'Nope'"));
}

TEST_F(LayerMaskTest, SceneDataCanNameMoreLayers) {
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Water"));
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 12);
    EXPECT_EQ(LayerMask::GetMask("Water").value, 1u << 12);
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Water"));  // taken
    // Layers run from 0 to 31, one per bit of the mask. The refused call must not leave the name
    // registered either.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Sky"));
    EXPECT_EQ(LayerMask::NameToLayer("Sky"), -1);
}

TEST_F(LayerMaskTest, CollisionMatrixIsSymmetric) {
    int a = LayerMask::NameToLayer("Enemy"), b = LayerMask::NameToLayer("Wall");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
    Physics::IgnoreLayerCollision(a, b);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(b, a));
    EXPECT_FALSE(Physics::GetLayerCollisionMask(a).Contains(b));
    EXPECT_TRUE(Physics::GetLayerCollisionMask(a).Contains(a));
    Physics::ResetLayerCollisionMatrix();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
}

TEST_F(LayerMaskTest, IgnoredLayersRaiseNoTriggerEvents) {
    int player = LayerMask::NameToLayer("Player"), enemy = LayerMask::NameToLayer("Enemy");
    Physics::IgnoreLayerCollision(player, enemy);
    BoxCollider* enemyTrigger = Box("Enemy", {0, 0, 0}, {2, 2, 2}, true);
    enemyTrigger->gameObject()->layer = enemy;
    // This recorder hides the fixture's log for the rest of the test.
    auto* log = enemyTrigger->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* p = Ball("Player", {0, 0, 0});
    p->gameObject()->layer = player;
    StepFrames(2);
    EXPECT_TRUE(log->events.empty());
    // A layer change at run time is picked up.
    p->gameObject()->layer = 0;
    // The two shapes have overlapped since the start; once layer 0 lifts the ban, that standing
    // overlap is reported as an enter.
    StepFrames(2);
    EXPECT_EQ(log->events, std::vector<std::string>{"enter Player"});
}

}  // namespace
