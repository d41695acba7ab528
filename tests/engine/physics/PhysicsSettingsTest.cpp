/*
 * Checks that a PhysicsSettings component changes the global physics state when its template is
 * instantiated, and that it rejects a step length that is not positive. The state it touches is
 * static (step length, gravity, layer names and the collision matrix), so it outlives the scene
 * that set it.
 */
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsSettingsTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/engine/physics/assets");
    }
    void TearDown() override {
        Resources::UnloadAll();
        PhysicsFixture::TearDown();
        // The first test leaves the step at 0.02, while both tests expect to find 1/60.
        Time::fixedDeltaTime = 1.0f / 60.0f;
    }
};

TEST_F(PhysicsSettingsTest, SceneDataSetsStepGravityLayersAndIgnoredPairs) {
    GameObject* tmpl = Resources::Load("Templates/Settings");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f) << "a template does not apply its settings";
    Instantiate(tmpl);
    // Loading alone left 1/60 in place; the live copy is what changes it.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(Physics::gravity, Vector3(0, -20, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Player"), 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Enemy")));
    EXPECT_TRUE(log->Contains("unknown layer in ignored pair 'Player' / 'Nowhere'"));

    // an ignored pair does not trigger; another layer still does
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    // Layer 8 is the one the data has just named "Ghost" and paired with "Player" as ignored.
    zone->gameObject()->layer = 8;
    auto* rec = zone->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("ball", {0, 0, 0});
    ball->gameObject()->layer = LayerMask::NameToLayer("Player");
    Rigidbody* other = Ball("other", {0, 0, 0});
    other->gameObject()->layer = LayerMask::NameToLayer("Enemy");
    StepFrames(3);
    // Comparing the whole list proves two things: "other" entered once, and "ball" did not enter
    // at all.
    EXPECT_EQ(rec->events, std::vector<std::string>{"enter other"});
}

TEST_F(PhysicsSettingsTest, NonPositiveStepIsRefusedWithALogLine) {
    auto* s = Create("s")->AddComponent<PhysicsSettings>();
    s->fixedDeltaTime = 0.0f;
    s->Apply();
    // Zero is refused outright, not clamped to some small step.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(log->Contains("fixedDeltaTime 0 is not a positive number"));
}

}  // namespace
