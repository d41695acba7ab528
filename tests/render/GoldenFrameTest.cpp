/*
 * Renders two fixed scenes at 180 x 320 and compares each with a stored picture, which catches
 * changes in shading, blending or layout that counters would miss. Up to 57 pixels (57600 / 1000,
 * rounded down) may differ. Whatever feeds the picture, random numbers included, has to repeat
 * from run to run, and a visible change to a scene here needs a new golden.
 */
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "render/Font.h"
#include "render/Overlay.h"
#include "tests/render/RenderTestSupport.h"

namespace {

class GoldenFrameTest : public RenderFixture {
protected:
    // The camera stands 5 up and tilts down 25 degrees, so its centre ray meets the ground 5 /
    // tan(25) = 10.7 ahead, near z = 2.7, among the shapes.
    void CameraAndSun() {
        GameObject* cam = Create("cam");
        cam->transform()->SetPosition(Vector3(0, 5, -8));
        cam->transform()->SetEulerAngles(Vector3(25, 0, 0));
        cam->AddComponent<Camera>();
        GameObject* sun = Create("sun");
        sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
        sun->AddComponent<Light>();
    }
    // Returns the renderer so a caller can set material flags or reach the object to add
    // components.
    MeshRenderer* Shape(PrimitiveType type, Vector3 pos, Vector3 scale, Color color) {
        GameObject* go = Create(PrimitiveTypeName(type));
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = type;
        r->material.color = color;
        return r;
    }
};

TEST_F(GoldenFrameTest, PrimitivesLightShadowsAndFog) {
    CameraAndSun();
    // The row of boxes at the end stands at z 15, 23, 31 and 39, which is 23 to 47 from the camera
    // along z, so the last one lies past the end distance.
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 40.0f;
    Shape(PrimitiveType::Plane, {0, 0, 10}, {3, 1, 4}, {0.45f, 0.75f, 0.35f});
    Shape(PrimitiveType::Box, {-1.6f, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.25f})->gameObject()->AddComponent<BlobShadow>();
    Shape(PrimitiveType::Sphere, {0, 0.5f, 0}, {1, 1, 1}, {0.25f, 0.5f, 0.95f})->gameObject()->AddComponent<BlobShadow>();
    Shape(PrimitiveType::Capsule, {1.6f, 1.0f, 0}, {0.8f, 0.5f, 0.8f}, {0.95f, 0.8f, 0.2f});
    Shape(PrimitiveType::Cylinder, {-1.2f, 0.5f, 3}, {0.8f, 0.5f, 0.8f}, {0.6f, 0.3f, 0.8f});
    Shape(PrimitiveType::Cone, {1.2f, 0.5f, 3}, {1, 1, 1}, {0.2f, 0.7f, 0.6f});
    // stretched: the faceted normals must stay right under non-uniform scale
    Shape(PrimitiveType::Box, {0, 0.25f, 6}, {4, 0.5f, 0.5f}, {0.9f, 0.9f, 0.9f});
    auto* glow = Shape(PrimitiveType::Sphere, {-1.5f, 2.2f, 2}, {0.6f, 0.6f, 0.6f}, {0.2f, 0.2f, 0.2f});
    glow->material.emission = Color(0.9f, 0.5f, 0.1f);
    auto* flat = Shape(PrimitiveType::Box, {1.5f, 2.2f, 2}, {0.6f, 0.6f, 0.6f}, {0.1f, 0.8f, 0.9f});
    flat->material.unlit = true;
    // Sets both the transparent flag and an alpha below 1. The sphere sits nearer the camera than
    // the blue one, so the picture covers blending over opaque shapes.
    auto* glass = Shape(PrimitiveType::Sphere, {0, 1.6f, -1.2f}, {0.9f, 0.9f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.35f});
    glass->material.transparent = true;
    for (int i = 0; i < 4; ++i) Shape(PrimitiveType::Box, {-3.0f + 2.0f * i, 1.0f, 15.0f + 8.0f * i}, {1, 2, 1}, {0.8f, 0.3f, 0.3f});
    StepFrames(1);
    ExpectMatchesGolden(Render(), "primitives");
}

TEST_F(GoldenFrameTest, ParticlesSpritesAndOverlay) {
    CameraAndSun();
    Shape(PrimitiveType::Plane, {0, 0, 10}, {3, 1, 4}, {0.3f, 0.35f, 0.45f});
    // Speeds, sizes and colours below come from ranges; the fixed seed makes them repeat. Random
    // draws added or reordered after this line can change the picture.
    Random::InitState(7);
    GameObject* fx = Create("fx");
    fx->transform()->SetPosition(Vector3(-1.0f, 0.5f, 1.0f));
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Off so that the burst starts at Play(), once the settings are in place.
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->bursts = {ParticleBurst{0.0f, 40, 1, 0.0f}};
    ps->startLifetime = MinMaxFloat(2.0f);
    ps->startSpeed = MinMaxFloat(1.0f, 3.0f);
    ps->startSize = MinMaxFloat(0.2f, 0.5f);
    ps->startColor = MinMaxColor(Color(1.0f, 0.4f, 0.1f), Color(1.0f, 0.9f, 0.2f));
    ps->shape = ParticleShape::Sphere;
    ps->blend = ParticleBlend::Additive;
    ps->Play();
    GameObject* smoke = Create("smoke");
    smoke->transform()->SetPosition(Vector3(1.2f, 0.5f, 1.0f));
    auto* sp = smoke->AddComponent<ParticleSystem>();
    sp->playOnAwake = false;
    sp->rateOverTime = 0.0f;
    sp->bursts = {ParticleBurst{0.0f, 15, 1, 0.0f}};
    sp->startLifetime = MinMaxFloat(2.0f);
    sp->startSpeed = MinMaxFloat(0.5f, 1.5f);
    sp->startColor = MinMaxColor(Color(0.8f, 0.8f, 0.85f, 0.6f));
    sp->blend = ParticleBlend::Alpha;
    sp->Play();
    GameObject* icon = Create("icon");
    icon->transform()->SetPosition(Vector3(0, 2.5f, 0));
    auto* sr = icon->AddComponent<SpriteRenderer>();
    sr->sprite = Texture2D::SoftCircle();
    sr->color = Color(0.3f, 1.0f, 0.4f);
    StepFrames(20);

    std::shared_ptr<Font> font = Font::Default(true);
    ASSERT_NE(font, nullptr);
    // The pass runs later, inside Render(), so it holds its own shared_ptr to the font.
    Overlay::Add("test", [font](QuadBatch& b, int w, int h) {
        b.DrawRect({10, 10, 160, 24}, Color(0, 0, 0, 0.5f));
        // 0.6 of 156 is 93.6, so the bar is red from x 12 to about 105.6 and the dark backing
        // shows beyond.
        b.DrawImageFilled({12, 12, 156, 20}, nullptr, Color(0.9f, 0.2f, 0.2f), 0.6f, QuadBatch::Fill::Horizontal);
        // 0.7 of a turn is 252 degrees, clockwise from twelve o'clock.
        b.DrawImageFilled({130, 260, 40, 40}, Texture2D::SoftCircle().get(), Color::white(), 0.7f,
                          QuadBatch::Fill::Radial360);
        b.DrawText(*font, "Level 3", {0, 270, static_cast<float>(w), 40}, 24.0f, Color::white());
        b.DrawText(*font, "left\nlower", {4, 40, 100, 60}, 12.0f, Color(1, 1, 0.6f), QuadBatch::Align::LowerLeft);
    });
    ExpectMatchesGolden(Render(), "effects");
}

}  // namespace
