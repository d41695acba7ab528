/*
 * Checks that physics components and settings come out of asset data correctly and then work in a
 * live scene. Resources::Load yields a template, which has no effect on the physics world;
 * Instantiate makes the live copy, whose colliders can be queried after a step and whose settings
 * are applied at once. The fixture points Resources at the test assets before each test and
 * unloads them afterwards. Values expected here have to match those asset files.
 */
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Layers.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

/// A game-like component with layer masks set in data.
class PhysicsTestSensor : public Behaviour {
public:
    LayerMask targets;
    LayerMask walls;
};

// The strings are the keys under which the data names these fields; the Sensor template fills both
// masks through them.
FW_REFLECT(PhysicsTestSensor) { type.Field("targets", &PhysicsTestSensor::targets).Field("walls", &PhysicsTestSensor::walls); }

namespace {

class PhysicsData : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/engine/physics/assets");
    }
    void TearDown() override {
        // Templates are dropped before the base fixture is torn down, so the next test loads them
        // afresh.
        Resources::UnloadAll();
        PhysicsFixture::TearDown();
    }
};

TEST_F(PhysicsData, ComponentsLoadFromTemplatesAndTheirCopiesSimulate) {
    GameObject* crate = Resources::Load("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    // front() is evaluated only when the check fails, because gtest puts the streamed message in
    // the failure branch; it is not called on an empty list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
    EXPECT_EQ(crate->layer, LayerMask::NameToLayer("Crashed"));
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector3(2, 1, 2));
    EXPECT_EQ(box->center, Vector3(0, 0.5f, 0));
    EXPECT_FALSE(box->isTrigger);
    auto* sphere = crate->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 3.0f);
    EXPECT_FALSE(sphere->enabled());
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 4.0f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(rb->constraints, kFreezeRotation);
    GameObject* lid = crate->transform()->Find("Lid")->gameObject();
    auto* capsule = lid->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_EQ(capsule->direction, 0);
    auto* joint = lid->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The reference in the data must resolve to the very Rigidbody of the loaded crate, not just
    // to an equal one.
    EXPECT_EQ(joint->connectedBody.Get(), rb);
    EXPECT_FLOAT_EQ(joint->swing1Limit, 15.0f);
    EXPECT_TRUE(joint->enableCollision);
    // A template lives in a dormant scene: no physics for it.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10).size(), 0u);

    GameObject* copy = Instantiate(crate, Vector3(0, 0, 20), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    StepFrames(1);
    EXPECT_EQ(copy->GetComponent<CharacterJoint>(), nullptr);
    // Copying must redirect references inside the hierarchy: the copied joint points at the copy's
    // body, not at the template's.
    EXPECT_EQ(copy->transform()->Find("Lid")->GetComponent<CharacterJoint>()->connectedBody.Get(),
              copy->GetComponent<Rigidbody>());
    // The solid box and the lid's capsule are in the world; the disabled
    // trigger sphere is not.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.5f, 20}, 0.1f)), std::vector<std::string>{"Crate"});
    // The probe is 2.5 from the copy's origin, less than the trigger's radius of 3, and outside
    // the box, whose near face is at z = 19. An enabled sphere around the origin would be found
    // here.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 17.5f}, 0.1f).empty());
    // The probe's lowest point is 1.15 - 0.05 = 1.1, above the box's top at 1. Its x of 0.7 is
    // within half the capsule's height, 1.5 / 2 = 0.75, so this also shows that direction 0 lays
    // the capsule along x.
    EXPECT_EQ(Names(Physics::OverlapSphere({0.7f, 1.15f, 20}, 0.05f)), std::vector<std::string>{"Lid"});
}

TEST_F(PhysicsData, LayerNamesAddedAtRunTimeReachTheData) {
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Water"));
    // The name is set through LayerMask and read through Layers, so both must use the same table.
    EXPECT_EQ(Layers::NameToLayer("Water"), 9);
    EXPECT_EQ(Layers::LayerToName(9), "Water");
}

TEST_F(PhysicsData, LayerMaskFieldsReadLayerNames) {
    GameObject* sensor = Resources::Load("Templates/Sensor");
    ASSERT_NE(sensor, nullptr);
    auto* s = sensor->GetComponent<PhysicsTestSensor>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->targets.value, LayerMask::GetMask("Enemy", "Player").value);
    EXPECT_EQ(s->walls.value, LayerMask::GetMask("Wall").value);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(PhysicsData, SceneDataSetsStepGravityLayersAndIgnoredPairs) {
    GameObject* tmpl = Resources::Load("Templates/Settings");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f) << "a template does not apply its settings";
    // The settings take effect inside this call; no step is run before the values are checked.
    Instantiate(tmpl);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(Physics::gravity, Vector3(0, -20, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Player"), 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Enemy")));
    // A pair with an unknown name is logged and skipped, without losing the valid pair checked
    // above.
    EXPECT_TRUE(log->Contains("unknown layer in ignored pair 'Player' / 'Nowhere'"));

    // an ignored pair does not trigger; another layer still does
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->gameObject()->layer = 8;
    auto* rec = zone->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("ball", {0, 0, 0});
    ball->gameObject()->layer = LayerMask::NameToLayer("Player");
    Rigidbody* other = Ball("other", {0, 0, 0});
    other->gameObject()->layer = LayerMask::NameToLayer("Enemy");
    StepFrames(3);
    // Both balls start inside the zone, so the missing "enter ball" is due to the ignored pair and
    // not to position.
    EXPECT_EQ(rec->events, std::vector<std::string>{"enter other"});
}

TEST_F(PhysicsData, NonPositiveStepIsRefusedWithALogLine) {
    auto* s = Create("s")->AddComponent<PhysicsSettings>();
    s->fixedDeltaTime = 0.0f;
    // Apply is called by hand, so the refusal is checked without running a step. The previous step
    // length must stay in force.
    s->Apply();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(log->Contains("fixedDeltaTime 0 is not a positive number"));
}

}  // namespace
