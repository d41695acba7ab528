#include <gtest/gtest.h>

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

}  // namespace
