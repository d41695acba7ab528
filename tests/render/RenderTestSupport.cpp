/*
 * Builds the GL side of the fixture: one context for the whole program and a new renderer per
 * test. SetUp puts back the static render settings, overlays and screen size before the renderer
 * starts, so one test's leftovers don't reach the next.
 */
#include "tests/render/RenderTestSupport.h"

#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "render/Overlay.h"
#include "tests/render/GoldenImage.h"

OffscreenContext* RenderFixture::context() {
    // never freed: the GL driver's own teardown at exit is enough
    static OffscreenContext* ctx = [] {
        auto* c = new OffscreenContext();
        c->Create(kWidth, kHeight);
        return c;
    }();
    return ctx;
}

void RenderFixture::SetUp() {
    SceneFixture::SetUp();
    RenderSettings::Reset();
    Overlay::Clear();
    Screen::width = kWidth;
    Screen::height = kHeight;
    ASSERT_TRUE(context()->ok()) << "no surfaceless EGL context (Mesa's libegl1-mesa / libgl1-mesa-dri missing?)";
    _renderer = std::make_unique<Renderer>();
    ASSERT_TRUE(_renderer->Init());
}

void RenderFixture::TearDown() {
    // The renderer goes first, while the scene it drew still exists.
    _renderer.reset();
    Overlay::Clear();
    SceneFixture::TearDown();
}

ImageData RenderFixture::Render() {
    context()->Bind();
    // Drains errors left by earlier calls, so the check below speaks for this frame alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    _renderer->Render(scene.get(), kWidth, kHeight);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame made a GL error";
    ImageData img;
    img.width = kWidth;
    img.height = kHeight;
    context()->ReadPixels(img.pixels);
    return img;
}

void RenderFixture::ExpectMatchesGolden(const ImageData& image, const std::string& name) {
    ExpectMatchesGoldenFile(image, std::string(FW_SOURCE_DIR) + "/tests/render/golden/" + name + ".png", name);
}
