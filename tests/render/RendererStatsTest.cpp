/*
 * Checks the renderer's frame counters, and some of its pixels, on scenes small enough to count by
 * hand. The fixture supplies a live scene with one camera; a test adds objects, calls Render and
 * then reads renderer().stats(). The counters cover the latest Render only, so a test that renders
 * twice expects totals for the whole scene, not a running sum. Objects added between two renders
 * stand beside the earlier ones, which is why the later counts include both.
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
        // The base SetUp has to run first: Create makes its objects in the scene that it prepares.
        RenderFixture::SetUp();
        GameObject* cam = Create("cam");
        cam->transform()->SetPosition(Vector3(0, 2, -10));
        cam->AddComponent<Camera>();
    }
    // Returns the renderer so that a test can still change its material or mesh before the first
    // Render.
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
    // A box has six faces of two triangles each, so three boxes give 36 triangles although they
    // share one draw.
    EXPECT_EQ(renderer().stats().triangles, 3 * 12);

    Add(PrimitiveType::Sphere, {0, 2, 0});              // another mesh
    Add(PrimitiveType::Box, {0, -2, 0})->material.unlit = true;  // another kind
    auto* glass = Add(PrimitiveType::Box, {1, -2, 0});
    glass->material.transparent = true;
    glass->material.color.a = 0.5f;
    Render();
    // The four draws are the three lit boxes together, the sphere, the unlit box and the
    // transparent box. A count of 2 would mean that the material kinds had been merged.
    EXPECT_EQ(renderer().stats().drawCalls, 4);
    EXPECT_EQ(renderer().stats().meshInstances, 6);
}

TEST_F(RendererStatsTest, ThingsOutsideTheViewAreNotDrawn) {
    Add(PrimitiveType::Box, {0, 0, 0});
    Add(PrimitiveType::Box, {0, 0, -30});    // behind the camera
    Add(PrimitiveType::Box, {200, 0, 10});   // far off to the side
    Add(PrimitiveType::Box, {0, 0, 5000});   // beyond the far plane
    Add(PrimitiveType::Box, {3.6f, 0, 0});   // centre outside the right edge, a corner inside: drawn
    Render();
    // The two instances are the box at the origin and the one at x 3.6. Culling by centre alone
    // would drop the second and give 1.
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
    // With no steady emission the burst at time 0 is the only source, so the particle count is
    // exactly 25.
    ps->rateOverTime = 0.0f;
    ps->bursts = {ParticleBurst{0.0f, 25, 1, 0.0f}};
    ps->startSpeed = MinMaxFloat(0.0f);
    ps->blend = ParticleBlend::Alpha;  // same texture and blend as the icons: one batch
    ps->Play();
    // The burst is emitted while the scene steps, so a frame has to pass before Render can count
    // its particles.
    StepFrames(1);
    Render();
    const FrameStats& s = renderer().stats();
    EXPECT_EQ(s.sprites, 3);
    EXPECT_EQ(s.particles, 25);
    EXPECT_EQ(s.shadows, 3);
    EXPECT_EQ(s.drawCalls, 2);  // shadows, then icons + particles
    // Instances add up over the quad kinds: 3 sprites + 25 particles + 3 shadows = 31.
    EXPECT_EQ(s.instances, 31);

    // sprites of other textures join the blended quads' draw (one slot
    // each); additive ones draw after them in a draw of their own
    const std::shared_ptr<Texture2D> others[] = {std::make_shared<Texture2D>("a", 2, 2),
                                                 std::make_shared<Texture2D>("b", 2, 2), Texture2D::White()};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Create("other");
        go->transform()->SetPosition(Vector3(float(i), -1, 0));
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = others[i];
        // Only the third sprite is additive; the first two stay blended and can join the icons'
        // draw.
        sr->additive = i == 2;
    }
    Render();
    EXPECT_EQ(renderer().stats().sprites, 6);
    // One draw for the shadows, one for icons, particles and the two blended newcomers, one for
    // the additive sprite.
    EXPECT_EQ(renderer().stats().drawCalls, 3);
}

// Nine sprites of nine textures: the blended quads take two draws, eight
// texture slots in the first, and each sprite shows its own texture.
TEST_F(RendererStatsTest, QuadListsBeyondTheTextureSlotsTakeAnotherDraw) {
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<Vector3> centres;
    // Neighbouring sprites differ by 0.1 in red and green (about 25 levels) and by 0.8 in blue,
    // far more than the tolerance of 3 below, so a sprite showing another's texture fails. Sprite
    // 3, for example, is (0.3, 0.7, 0.9).
    auto colourOf = [](int i) { return Color(0.1f * i, 1.0f - 0.1f * i, i % 2 ? 0.9f : 0.1f, 1.0f); };
    for (int i = 0; i < 9; ++i) {
        auto t = std::make_shared<Texture2D>("t" + std::to_string(i), 2, 2);
        // All four texels get the same colour, so texture filtering cannot alter what the centre
        // pixel shows.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t->SetPixel(x, y, colourOf(i));
        t->Apply();
        textures.push_back(t);
        GameObject* go = Create("sprite");
        // Lays the sprites out in rows of three, one unit apart: sprite 5 has i % 3 = 2 and i / 3
        // = 1, so it sits at (0.5, 1). At 0.8 units wide they leave gaps and never cover each
        // other's centres.
        centres.push_back(Vector3(-1.5f + 1.0f * (i % 3), 1.0f * (i / 3), 0));
        go->transform()->SetPosition(centres.back());
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = t;
        sr->size = {0.8f, 0.8f};
    }
    const ImageData img = Render();
    EXPECT_EQ(renderer().stats().sprites, 9);
    EXPECT_EQ(renderer().stats().drawCalls, 2);
    for (int i = 0; i < 9; ++i) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(centres[i]);
        // Rows are stored one after another with four bytes per pixel, and the projected y serves
        // directly as the row index.
        const uint8_t* px = &img.pixels[(static_cast<size_t>(p.y) * img.width + static_cast<size_t>(p.x)) * 4];
        const Color c = colourOf(i);
        EXPECT_NEAR(px[0], c.r * 255, 3) << "sprite " << i;
        EXPECT_NEAR(px[1], c.g * 255, 3) << "sprite " << i;
        EXPECT_NEAR(px[2], c.b * 255, 3) << "sprite " << i;
    }
}

TEST_F(RendererStatsTest, WithoutACameraOnlyTheBackgroundIsCleared) {
    // The camera made in SetUp must be gone before Render; the box is added so that there is
    // something that could have been drawn.
    Object::DestroyImmediate(Camera::main()->gameObject());
    Add(PrimitiveType::Box, {0, 0, 0});
    ImageData img = Render();
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    // With an empty image the loop below would not run, and the test would pass without looking at
    // a pixel.
    ASSERT_FALSE(img.empty());
    // one flat colour, opaque
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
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
    // Three vertices allow indices 0 to 2, so the 7 points past the end.
    broken->indices = {0, 1, 7};
    Add(PrimitiveType::Box, {0, 0, 0})->customMesh = broken;
    Add(PrimitiveType::Box, {1, 0, 0});
    Render();
    // The second frame meets the same mesh again; one line in the log after both shows that the
    // message is not repeated every frame.
    Render();
    EXPECT_EQ(renderer().stats().drawCalls, 1);  // the good box only
    EXPECT_EQ(log->lines.size(), 1u);
}

}  // namespace
