#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/rendering/Texture2D.h"

#include "render/Overlay.h"
#include "render/QuadBatch.h"
#include "tests/render/GoldenImage.h"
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

/// Ten small textures, each its own colours, transparent in their first column.
std::vector<std::shared_ptr<Texture2D>> BarTextures() {
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < 10; ++i) {
        auto t = std::make_shared<Texture2D>("bar" + std::to_string(i), 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                t->SetPixel(x, y, Color(0.1f * i, 1.0f - 0.1f * i, (x + y) % 2 ? 0.8f : 0.2f, x == 0 ? 0.0f : 0.7f));
        t->Apply();
        textures.push_back(t);
    }
    return textures;
}

/// A mask's texture as the rounded panels have it: 16×16, opaque inside, the
/// corners (radius 6) fading out over a texel or two, and its 6-texel
/// borders sliced.
std::shared_ptr<Texture2D> RoundedMask() {
    auto t = std::make_shared<Texture2D>("roundedMask", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float cx = std::clamp(x + 0.5f, 6.0f, 10.0f), cy = std::clamp(y + 0.5f, 6.0f, 10.0f);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            t->SetPixel(x, y, Color(1, 1, 1, std::clamp(6.0f - d, 0.0f, 1.0f)));
        }
    t->Apply();
    return t;
}

enum class MaskBy { Stencil, Shader, Nothing };

/// One bar as the figures wear them: its rounded frame (the mask's shape,
/// shown), a ground and a fill slid partly out of it that show only inside
/// the mask, and a cut-out that shows only outside it. Masked by the stencil
/// (the shape counted up, then down), by a clip carried by the vertices, or
/// by nothing.
/// With toTarget, positions are local units carried by it.
void DrawBar(QuadBatch& b, MaskBy by, ScreenRect r, const Texture2D* mask, const Texture2D* fill,
             const Texture2D* ground, const Matrix4x4* toTarget) {
    using S = QuadBatch::Stencil;
    const float border[4] = {14, 14, 14, 14};  // wider than a thin bar: they shrink to fit
    const float borderUV[4] = {6.0f / 16, 6.0f / 16, 6.0f / 16, 6.0f / 16};
    if (toTarget) b.SetTransform(*toTarget);
    else b.ClearTransform();
    QuadBatch::Clip clip;
    clip.rect = r;
    clip.texture = mask;
    std::copy(border, border + 4, clip.border);
    std::copy(borderUV, borderUV + 4, clip.borderUV);
    if (toTarget) clip.fromTarget = toTarget->inverse();
    auto inside = [&] {
        if (by == MaskBy::Stencil) b.SetStencil({S::Compare::Equal, 1, false, true});
        clip.show = QuadBatch::Clip::Show::Inside;
        if (by == MaskBy::Shader) b.SetClip(clip);
    };
    if (by == MaskBy::Stencil) {
        b.SetStencil({S::Compare::Equal, 0, true, false, S::Op::Increment});
        b.DrawSliced(r, mask, Color::white(), border, borderUV);
        b.SetStencil({});
    }
    b.DrawSliced(r, mask, Color(0.1f, 0.15f, 0.3f, 0.9f), border, borderUV);
    inside();
    b.DrawImage({r.x + 3, r.y + 3, r.width - 6, r.height - 6}, ground, Color(1, 1, 1, 0.6f));
    b.DrawImage({r.x - 0.4f * r.width, r.y, r.width, r.height}, fill, Color::white());
    b.DrawRect({r.x + 0.7f * r.width, r.y - 4, 0.5f * r.width, 0.5f * r.height}, Color(1, 0, 0, 0.5f));
    if (by == MaskBy::Stencil) b.SetStencil({S::Compare::NotEqual, 1, false, true});
    clip.show = QuadBatch::Clip::Show::Outside;
    if (by == MaskBy::Shader) b.SetClip(clip);
    b.DrawRect({r.x + 0.2f * r.width, r.y + 0.6f * r.height, 0.3f * r.width, 0.8f * r.height}, Color(0, 1, 0, 0.5f));
    if (by == MaskBy::Stencil) {
        b.SetStencil({S::Compare::Equal, 1, true, false, S::Op::Decrement});
        b.DrawSliced(r, mask, Color::white(), border, borderUV);
    }
    b.SetStencil({});
    b.ClearClip();
    b.ClearTransform();
}

/// Twelve bars in a loose crowd (some overlap, most stand apart; two turned
/// and scaled through a transform), eleven textures between them.
/// With flushEach, the draw calls of the flushes are added to *drawsEach.
Overlay::Pass Crowd(MaskBy by, bool flushEach, const std::vector<std::shared_ptr<Texture2D>>& textures,
                    const Texture2D* mask, int* drawsEach = nullptr) {
    return [&textures, mask, by, flushEach, drawsEach](QuadBatch& b, int w, int h) {
        for (int i = 0; i < 12; ++i) {
            const float x = static_cast<float>((i % 3) * 55 + (i / 6) * 12), y = static_cast<float>(20 + i * 22);
            Matrix4x4 turn = Matrix4x4::TRS(Vector3(x + 30, y + 15, 0), Quaternion::Euler(0, 0, 25.0f * (i % 2 ? 1 : -1)),
                                            Vector3(1.3f, 0.8f, 1));
            const bool turned = i % 5 == 4;
            const ScreenRect r = turned ? ScreenRect{-30, -15, 60, 30} : ScreenRect{x, y, 60, i % 4 == 3 ? 12.0f : 30.0f};
            DrawBar(b, by, r, mask, textures[(i + 7) % 10].get(), textures[(i + 3) % 10].get(), turned ? &turn : nullptr);
            if (flushEach) {
                b.Flush(w, h);
                if (drawsEach) *drawsEach += b.drawCalls();
            }
        }
    };
}

// One flush of the whole queue draws exactly the picture of a flush after
// each bar, in fewer draw calls: masked by the stencil (neighbours of one
// state share a draw where nothing drawn in between covers them) and by the
// shader (the whole crowd in the draws its textures need).
TEST_F(QuadBatchTest, MergedDrawsShowWhatOneDrawPerBarShows) {
    const auto textures = BarTextures();
    const auto mask = RoundedMask();
    struct Case {
        MaskBy by;
        int drawsEach, mostDrawsMerged;
    };
    // a bar by the stencil: its mask, frame, inside, outside, unmask; by the
    // shader its frame and what it masks share a draw (eleven textures and
    // white between the bars: at least two draws)
    for (const Case c : {Case{MaskBy::Stencil, 60, 45}, Case{MaskBy::Shader, 12, 4}}) {
        int drawsEach = 0;
        const ImageData each = Draw(Crowd(c.by, true, textures, mask.get(), &drawsEach));
        const ImageData merged = Draw(Crowd(c.by, false, textures, mask.get()));
        const char* by = c.by == MaskBy::Stencil ? "stencil" : "shader";
        ASSERT_EQ(merged.pixels.size(), each.pixels.size());
        EXPECT_TRUE(merged.pixels == each.pixels) << "masked by " << by;
        EXPECT_EQ(drawsEach, c.drawsEach) << by;
        EXPECT_LE(renderer().stats().drawCalls2D, c.mostDrawsMerged) << by;
    }
}

// The clip carried by the vertices cuts the same shape as the stencil mask:
// sliced corners fading below the mask's alpha, borders shrunk on a thin
// bar, inside and outside, bars turned through a transform.
TEST_F(QuadBatchTest, ShaderMasksCutWhatStencilMasksCut) {
    const auto textures = BarTextures();
    const auto mask = RoundedMask();
    const ImageData stencil = Draw(Crowd(MaskBy::Stencil, false, textures, mask.get()));
    const ImageData shader = Draw(Crowd(MaskBy::Shader, false, textures, mask.get()));
    EXPECT_LE(DifferingPixels(stencil, shader), 2);
    // and they do cut: unmasked, the fills stand out of their frames
    const ImageData unmasked = Draw(Crowd(MaskBy::Nothing, false, textures, mask.get()));
    EXPECT_GT(DifferingPixels(unmasked, shader), 1000);
}

}  // namespace
