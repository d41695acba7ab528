/*
 * Loads one authored template from the test assets and checks that its rendering and particle
 * fields arrive through reflection, both on the template and on a copy made by Instantiate. The
 * fixture points Resources at the asset folder before each test and unloads it afterwards. One
 * helper holds the expected values and runs on both objects, so a field lost in copying fails just
 * as one lost in loading does. The copy is then stepped through time to show that it plays and
 * switches itself off. A second test drives a single reflected setter by hand to see how texture
 * names resolve.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "tests/support/SceneFixture.h"

namespace {

class RenderingReflectionTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/engine/rendering/assets");
    }
    void TearDown() override {
        Resources::UnloadAll();
        SceneFixture::TearDown();
    }
};

/// Checks every authored value of the campfire template on go.
void ExpectCampfire(GameObject* go) {
    auto* mesh = go->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, PrimitiveType::Cylinder);
    EXPECT_EQ(mesh->material.color, Color(0x8a / 255.0f, 0x5a / 255.0f, 0x2b / 255.0f));
    EXPECT_EQ(mesh->material.emission, Color(0.2f, 0.1f, 0.0f));
    EXPECT_TRUE(mesh->material.transparent);
    EXPECT_FLOAT_EQ(go->GetComponent<BlobShadow>()->radius, 1.5f);

    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->duration, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.8f);
    EXPECT_EQ(ps->startColor.max, Color(1, 1, 0));
    EXPECT_FLOAT_EQ(ps->gravityModifier, -0.2f);
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Disable);
    // Fatal because the next lines index bursts[1]; ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(ps->bursts.size(), 2u);
    EXPECT_EQ(ps->bursts[1].cycles, 2);
    EXPECT_FLOAT_EQ(ps->bursts[1].interval, 0.1f);
    EXPECT_EQ(ps->shape, ParticleShape::Hemisphere);
    EXPECT_EQ(ps->blend, ParticleBlend::Additive);
    EXPECT_EQ(ps->texture, Texture2D::SoftCircle());
    EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(ps->colorOverLifetime.Evaluate(1.0f).a, 0.0f, 1e-4f);

    Transform* view = go->transform()->Find("View");
    ASSERT_NE(view, nullptr);
    auto* cam = view->gameObject()->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(cam->depth, 2.0f);
    EXPECT_FLOAT_EQ(view->gameObject()->GetComponent<Light>()->intensity, 1.5f);
    auto* sprite = go->transform()->Find("Icon")->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, Texture2D::SoftCircle());
    EXPECT_EQ(sprite->size, Vector2(2, 1));
    EXPECT_FALSE(sprite->billboard);
    EXPECT_TRUE(sprite->additive);
}

TEST_F(RenderingReflectionTest, TemplateFieldsLoadAndSurviveInstantiate) {
    GameObject* tmpl = Resources::Load("Templates/Campfire");
    ASSERT_NE(tmpl, nullptr);
    // The streamed front() is evaluated only when the check fails, that is when there is a line to
    // show, so an empty log never reaches it.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
    ExpectCampfire(tmpl);
    // nothing plays inside the dormant template
    EXPECT_EQ(tmpl->GetComponent<ParticleSystem>()->particleCount(), 0);

    GameObject* fire = Instantiate(tmpl);
    ExpectCampfire(fire);
    auto* ps = fire->GetComponent<ParticleSystem>();
    auto* sparks = fire->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>();
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);      // played on awake
    EXPECT_EQ(sparks->particleCount(), 5);   // a child plays with its parent
    // The root's own particles are over by about 0.5 s of duration plus 0.8 s of longest life, 1.3
    // s in all, so at 1.5 s only the child's sparks can hold back the Disable stop action.
    StepSeconds(1.5f);
    EXPECT_TRUE(fire->activeSelf());         // the sparks still live
    StepSeconds(1.0f);
    EXPECT_FALSE(fire->activeSelf());        // played out: disabled for the pool
}

TEST_F(RenderingReflectionTest, UnknownTextureNamesLogAndDrawPlain) {
    GameObject* go = Create("icon");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    const TypeInfo* type = TypeRegistry::Of(*sprite);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("sprite");
    ASSERT_NE(field, nullptr);
    std::string name = "Icons/Nope";
    // The setter takes the authored form, a pointer to the name string, and turns it into the
    // texture pointer that the field holds. An unknown name leaves null and logs one line.
    field->set(sprite, &name);
    EXPECT_EQ(sprite->sprite, nullptr);
    EXPECT_EQ(log->lines.size(), 1u);

    auto tex = std::make_shared<Texture2D>("Icons/Heart", 4, 4);
    Texture2D::Register(tex);
    name = "Icons/Heart";
    // The name is looked up when the setter runs, so the texture has to be registered before this
    // call.
    field->set(sprite, &name);
    EXPECT_EQ(sprite->sprite, tex);
}

}  // namespace
