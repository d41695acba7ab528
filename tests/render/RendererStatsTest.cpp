/*
 * Checks the counters the renderer reports for a frame: draw calls, instances, triangles and
 * quads. The tests place objects, call Render() and read the stats, which describe only the latest
 * frame. Together they pin down how objects are grouped into draws and what is culled or skipped.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "tests/render/RenderTestSupport.h"

namespace {

class RendererStatsTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* cam = Create("cam");
        cam->transform()->SetPosition(Vector3(0, 2, -10));
        cam->AddComponent<Camera>();
    }
    MeshRenderer* Add(PrimitiveType type, Vector3 pos, Color color = Color::white()) {
        GameObject* go = Create("part");
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = type;
        r->material.color = color;
        return r;
    }
};

TEST_F(RendererStatsTest, SameMeshAndKindShareOneInstancedDrawWhateverTheColour) {
    Add(PrimitiveType::Box, {-2, 0, 0}, Color::red());
    Add(PrimitiveType::Box, {0, 0, 0}, Color::green());
    Add(PrimitiveType::Box, {2, 0, 0}, Color::blue());
    Render();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().meshInstances, 3);
    // A box has 6 faces of 2 triangles, and the count covers all three instances: 36.
    EXPECT_EQ(renderer().stats().triangles, 3 * 12);

    Add(PrimitiveType::Sphere, {0, 2, 0});              // another mesh
    Add(PrimitiveType::Box, {0, -2, 0})->material.unlit = true;  // another kind
    auto* glass = Add(PrimitiveType::Box, {1, -2, 0});
    glass->material.transparent = true;
    glass->material.color.a = 0.5f;
    Render();
    // Four groups: opaque boxes, the sphere, the unlit box and the transparent box. Counting
    // restarts with each frame, so the instances below are 3 + 3 = 6, not 3 + 6.
    EXPECT_EQ(renderer().stats().drawCalls, 4);
    EXPECT_EQ(renderer().stats().meshInstances, 6);
}

TEST_F(RendererStatsTest, ThingsOutsideTheViewAreNotDrawn) {
    Add(PrimitiveType::Box, {0, 0, 0});
    Add(PrimitiveType::Box, {0, 0, -30});    // behind the camera
    Add(PrimitiveType::Box, {200, 0, 10});   // far off to the side
    Add(PrimitiveType::Box, {0, 0, 5000});   // beyond the far plane
    // The box reaches from x 3.1 to 4.1, so culling by its centre alone would drop it and leave a
    // count of 1.
    Add(PrimitiveType::Box, {3.6f, 0, 0});   // centre outside the right edge, a corner inside: drawn
    Render();
    EXPECT_EQ(renderer().stats().meshInstances, 2);
}

TEST_F(RendererStatsTest, QuadsBatchByTextureAndBlend) {
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Create("icon");
        go->transform()->SetPosition(Vector3(float(i), 1, 0));
        go->AddComponent<SpriteRenderer>()->sprite = Texture2D::SoftCircle();
        go->AddComponent<BlobShadow>();
    }
    GameObject* fx = Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.0f;
    ps->bursts = {ParticleBurst{0.0f, 25, 1, 0.0f}};
    // Without speed the particles stay where they start, in view of the camera.
    ps->startSpeed = MinMaxFloat(0.0f);
    ps->blend = ParticleBlend::Alpha;  // same texture and blend as the icons: one batch
    ps->Play();
    StepFrames(1);
    Render();
    const FrameStats& s = renderer().stats();
    EXPECT_EQ(s.sprites, 3);
    EXPECT_EQ(s.particles, 25);
    EXPECT_EQ(s.shadows, 3);
    EXPECT_EQ(s.drawCalls, 2);  // shadows, then icons + particles
    // 3 sprites + 25 particles + 3 shadows.
    EXPECT_EQ(s.instances, 31);
}

TEST_F(RendererStatsTest, WithoutACameraOnlyTheBackgroundIsCleared) {
    // Destroyed at once rather than at the end of a frame, because no frame is stepped before
    // Render().
    Object::DestroyImmediate(Camera::main()->gameObject());
    Add(PrimitiveType::Box, {0, 0, 0});
    ImageData img = Render();
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    ASSERT_FALSE(img.empty());
    // one flat colour, opaque
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        // ASSERT stops at the first bad pixel; EXPECT could report up to 57600 of them.
        ASSERT_EQ(img.pixels[i], img.pixels[0]);
        ASSERT_EQ(img.pixels[i + 3], 255);
    }
}

}  // namespace

namespace {

TEST_F(RendererStatsTest, AMeshWithIndicesPastItsVerticesIsSkippedWithOneLogLine) {
    auto broken = std::make_shared<Mesh>();
    broken->name = "broken";
    broken->vertices.resize(3);
    // Index 7 needs at least eight vertices and there are three, so drawing this mesh would read
    // past the vertex data.
    broken->indices = {0, 1, 7};
    Add(PrimitiveType::Box, {0, 0, 0})->customMesh = broken;
    Add(PrimitiveType::Box, {1, 0, 0});
    Render();
    // The second frame meets the broken mesh again, yet the log must still hold one line: the mesh
    // is reported once, not per frame. The stats below come from this frame.
    Render();
    EXPECT_EQ(renderer().stats().drawCalls, 1);  // the good box only
    EXPECT_EQ(log->lines.size(), 1u);
}

}  // namespace
