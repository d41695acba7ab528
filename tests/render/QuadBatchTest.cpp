#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/rendering/Texture2D.h"

#include "render/Overlay.h"
#include "render/QuadBatch.h"
#include "tests/render/RenderTestSupport.h"

namespace {

class QuadBatchTest : public RenderFixture {
protected:
    /// Draws one overlay pass over an empty scene and returns the picture.
    ImageData Draw(Overlay::Pass pass) {
        Overlay::Add("test", std::move(pass));
        return Render();
    }
    static const uint8_t* Px(const ImageData& img, int x, int y) {
        return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    }
    static bool IsRed(const ImageData& img, int x, int y) { return Px(img, x, y)[0] > 200 && Px(img, x, y)[2] < 50; }
    static bool IsBlue(const ImageData& img, int x, int y) { return Px(img, x, y)[2] > 200 && Px(img, x, y)[0] < 50; }
};

TEST_F(QuadBatchTest, StencilMasksClipInsideAndCutOutWithNotEqual) {
    using S = QuadBatch::Stencil;
    ImageData img = Draw([](QuadBatch& b, int w, int h) {
        b.SetStencil({S::Compare::Disabled, 1, true, false});  // an unseen mask over x 20..100
        b.DrawRect({20, 0, 80, 320}, Color::white());
        b.SetStencil({S::Compare::Equal, 1, false, true});     // inside the mask only
        b.DrawRect({0, 200, 180, 100}, Color::red());
        b.SetStencil({S::Compare::NotEqual, 1, false, true});  // the cut-out image
        b.DrawRect({0, 20, 180, 100}, Color::blue());
        b.SetStencil({});
    });
    EXPECT_TRUE(IsRed(img, 60, 250));
    EXPECT_FALSE(IsRed(img, 10, 250));   // left of the mask
    EXPECT_FALSE(IsRed(img, 150, 250));  // right of it
    EXPECT_FALSE(IsBlue(img, 60, 70));
    EXPECT_TRUE(IsBlue(img, 10, 70));
    EXPECT_TRUE(IsBlue(img, 150, 70));
    // the mask itself left no colour
    EXPECT_EQ(Px(img, 60, 160)[0], Px(img, 0, 0)[0]);
}

TEST_F(QuadBatchTest, FillAmountsCutImagesTheirOwnWay) {
    using F = QuadBatch::Fill;
    ImageData img = Draw([](QuadBatch& b, int, int) {
        b.DrawImageFilled({0, 0, 100, 40}, nullptr, Color::red(), 0.5f, F::Horizontal);
        b.DrawImageFilled({0, 60, 40, 100}, nullptr, Color::red(), 0.25f, F::Vertical);
        b.DrawImageFilled({80, 200, 80, 80}, nullptr, Color::red(), 0.25f, F::Radial360);  // twelve to three o'clock
        b.DrawImageFilled({0, 200, 40, 40}, nullptr, Color::red(), 0.0f, F::Radial360);     // nothing
    });
    EXPECT_TRUE(IsRed(img, 45, 20));
    EXPECT_FALSE(IsRed(img, 55, 20));
    EXPECT_TRUE(IsRed(img, 20, 80));
    EXPECT_FALSE(IsRed(img, 20, 90));
    EXPECT_TRUE(IsRed(img, 150, 270));   // upper right quarter
    EXPECT_FALSE(IsRed(img, 90, 270));   // upper left
    EXPECT_FALSE(IsRed(img, 150, 210));  // lower right
    EXPECT_FALSE(IsRed(img, 20, 220));
}

// Bars as the figures wear them: a shape-only mask counted up, the bar's
// ground, a fill that shows only inside the mask, the mask counted down;
// twelve of them in a loose crowd (some overlap, most stand apart) and ten
// textures between them. One flush of the whole queue draws exactly the
// picture of a flush after each bar, in fewer draw calls.
TEST_F(QuadBatchTest, MergedDrawsShowWhatOneDrawPerBarShows) {
    using S = QuadBatch::Stencil;
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < 10; ++i) {
        auto t = std::make_shared<Texture2D>("bar" + std::to_string(i), 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                t->SetPixel(x, y, Color(0.1f * i, 1.0f - 0.1f * i, (x + y) % 2 ? 0.8f : 0.2f, x == 0 ? 0.0f : 0.7f));
        t->Apply();
        textures.push_back(t);
    }
    auto bars = [&](bool flushEach) {
        return [&, flushEach](QuadBatch& b, int w, int h) {
            for (int i = 0; i < 12; ++i) {
                const float x = static_cast<float>((i % 3) * 55 + (i / 6) * 12), y = static_cast<float>(20 + i * 22);
                b.SetStencil({S::Compare::Equal, 0, true, false, S::Op::Increment});
                b.DrawImage({x, y, 60, 30}, textures[i % 10].get(), Color::white());
                b.SetStencil({});
                b.DrawImage({x, y, 60, 30}, textures[(i + 3) % 10].get(), Color(1, 1, 1, 0.6f));
                b.SetStencil({S::Compare::Equal, 1, false, true});
                b.DrawImage({x - 10, y + 5, 50, 20}, textures[(i + 7) % 10].get(), Color::white());
                b.DrawRect({x + 30, y + 2, 40, 10}, Color(1, 0, 0, 0.5f));
                b.SetStencil({S::Compare::Equal, 1, true, false, S::Op::Decrement});
                b.DrawImage({x, y, 60, 30}, textures[i % 10].get(), Color::white());
                b.SetStencil({});
                if (flushEach) b.Flush(w, h);
            }
        };
    };
    const ImageData each = Draw(bars(true));
    ImageData merged = Draw(bars(false));
    ASSERT_EQ(merged.pixels.size(), each.pixels.size());
    EXPECT_TRUE(merged.pixels == each.pixels);
    // the 60 runs of a flush per bar; the crowd's overlaps keep a few apart
    EXPECT_LT(renderer().stats().drawCalls2D, 40);
}

}  // namespace
