#include "tests/render/RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "render/Overlay.h"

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
    _renderer.reset();
    Overlay::Clear();
    SceneFixture::TearDown();
}

ImageData RenderFixture::Render() {
    context()->Bind();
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
    const std::string golden = std::string(FW_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
    const char* update = std::getenv("FW_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(ImageIO::WritePng(golden, image));
        return;
    }
    ImageData expected = ImageIO::ReadPng(golden);
    ASSERT_FALSE(expected.empty()) << "missing golden " << golden << " (make it with FW_UPDATE_GOLDEN=1)";
    ASSERT_EQ(expected.width, image.width);
    ASSERT_EQ(expected.height, image.height);
    int differing = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(image.pixels[i + c]) - int(expected.pixels[i + c])));
        if (worst > 8) ++differing;
    }
    const int allowed = image.width * image.height / 1000;
    if (differing > allowed) {
        std::string actual = testing::TempDir() + name + "_actual.png";
        ImageIO::WritePng(actual, image);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (allowed " << allowed
                      << "); this frame is in " << actual;
    }
}
