/*
 * Renders canvases, masks, groups and world-space panels into the small offscreen frame and checks
 * single pixels, draw counts or a golden picture; two further tests cover line breaking and font
 * bake sizes without the fixture. A rendering test builds its tree, steps one frame, calls Render
 * and probes the image at coordinates worked out from the layout. Layout is given in canvas units
 * and probes in pixels, with kUnit converting between them. Both count y from the bottom. Probe
 * points are chosen so that a wrong clip, order or alpha gives a clearly different colour.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "render/Font.h"
#include "render/TextLayout.h"
#include "tests/engine/ui/UIBuilder.h"
#include "tests/render/GoldenImage.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/UIShowcase.h"

namespace {

using namespace uitest;

// The fixture's 180×320 frame is the reference 1080×1920 at one sixth: one
// pixel is six canvas units.
class UIRenderTest : public RenderFixture {
protected:
    static constexpr float kUnit = 6.0f;

    /// A square of canvas units at pixel (x, y) (lower-left), size px pixels.
    RectTransform* Square(const char* name, Transform* parent, float x, float y, float px) {
        // Zero anchor and pivot make the position run from the parent's lower-left corner to the
        // square's own. A call with x 20, y 100 and px 80 places it at (120, 600) with a side of
        // 480 canvas units.
        return Element(name, parent, {0, 0}, {x * kUnit, y * kUnit}, {px * kUnit, px * kUnit}, {0, 0});
    }
    static Color At(const ImageData& img, int x, int y) {
        // The byte offset is (y * width + x) * 4: pixel (90, 160) in a frame 180 wide starts at
        // byte 115560. x and y must lie inside the image. The returned alpha is set to 1 and does
        // not come from the picture.
        const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    // Compares red, green and blue only. The default tolerance of 0.03 lets a channel be off by 7
    // of 255 levels, enough for rounding in blending.
    static bool Near(Color a, Color b, float tolerance = 0.03f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }
    // Takes the lower-left pixel as the background, so a test that uses it must leave that corner
    // uncovered.
    Color Background(const ImageData& img) { return At(img, 0, 0); }
};

TEST_F(UIRenderTest, ShowcaseScreenMatchesGolden) {
    BuildShowcase(*scene);
    StepFrames(1);
    // The golden comparison lets 0.1 % of the pixels differ: 57 of the frame's 57600.
    ExpectMatchesGolden(Render(), "ui_showcase");
}

TEST_F(UIRenderTest, MasksClipTheirSubtreeNestAndEndWithIt) {
    Canvas* canvas = MakeCanvas(*scene);
    // mask A over x 20..100, mask B inside it over x 60..140: a child of B shows over 60..100 only
    RectTransform* a = Square("A", canvas->transform(), 20, 100, 80);
    AddImage(a, Color::white());
    // The mask's white image still shapes the clip but is not shown; otherwise the probe at (40,
    // 140) would find white and not the background.
    a->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // B is placed relative to A: 20 + 40 = 60 gives its left edge, and its width of 80 takes it to
    // 140.
    RectTransform* b = Element("B", a->transform(), {0, 0}, {40 * kUnit, 0}, {80 * kUnit, 80 * kUnit}, {0, 0});
    AddImage(b, Color::white());
    b->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Starts 100 pixels left of B and is 300 wide, so it spans x -40 to 260. It overshoots both
    // masks on both sides, and any edge seen in the picture comes from a mask and not from the
    // image itself.
    RectTransform* inner = Element("inner", b->transform(), {0, 0}, {-100 * kUnit, 0}, {300 * kUnit, 80 * kUnit}, {0, 0});
    AddImage(inner, Color::red());
    // a sibling of A drawn after it: no longer clipped
    RectTransform* after = Square("after", canvas->transform(), 0, 20, 60);
    // Widened from 60 to the full 180 pixels, so that it crosses the columns both inside and
    // outside A's range.
    after->sizeDelta.x = 180 * kUnit;
    AddImage(after, Color::blue());
    StepFrames(1);
    ImageData img = Render();
    struct Case {
        int x, y;
        Color expected;
    };
    const Color bg = Background(img);
    const Case cases[] = {
        {80, 140, Color::red()},   // inside both masks
        {40, 140, bg},             // inside A only
        {120, 140, bg},            // inside B's rectangle, outside A
        {10, 140, bg},             // outside both
        {10, 50, Color::blue()},   // the later sibling everywhere
        {170, 50, Color::blue()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(At(img, c.x, c.y), c.expected)) << "pixel " << c.x << "," << c.y;
}

TEST_F(UIRenderTest, NotEqualImageShowsOnlyOutsideItsMask) {
    Canvas* canvas = MakeCanvas(*scene);
    RectTransform* hole = Square("hole", canvas->transform(), 60, 140, 60);
    AddImage(hole, Color::white());
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Centred on the hole, whose middle is (90, 170), so it covers x 0 to 180 and y 110 to 230.
    // The probe at (90, 120) lies in it but below the hole, which starts at y 140.
    RectTransform* dim = Element("dim", hole->transform(), {0.5f, 0.5f}, {0, 0}, {180 * kUnit, 120 * kUnit});
    // As a child of the mask the image would normally show inside it only; NotEqual turns the test
    // round, which leaves the hole free and paints the surroundings.
    AddImage(dim, Color::red())->stencilComp = StencilCompare::NotEqual;
    StepFrames(1);
    ImageData img = Render();
    EXPECT_TRUE(Near(At(img, 90, 170), Background(img)));  // the hole
    EXPECT_TRUE(Near(At(img, 20, 170), Color::red()));
    EXPECT_TRUE(Near(At(img, 90, 120), Color::red()));
}

TEST_F(UIRenderTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = MakeCanvas(*scene);
    // The outer element carries only a group and no image, so it adds no colour of its own to the
    // background.
    RectTransform* outer = Square("outer", canvas->transform(), 0, 0, 180);
    outer->sizeDelta.y = 320 * kUnit;
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* half = Square("half", outer->transform(), 10, 10, 40);
    AddImage(half, Color::white());
    RectTransform* quarterGroup = Square("quarter", outer->transform(), 100, 10, 40);
    quarterGroup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The image sits one level below the inner group, so its alpha is the product of both groups:
    // 0.5 * 0.5 = 0.25.
    AddImage(Stretched("img", quarterGroup->transform()), Color::white());
    RectTransform* own = Square("own", outer->transform(), 10, 200, 40);
    auto* ignore = own->gameObject()->AddComponent<CanvasGroup>();
    // Cuts the chain at this element: the outer 0.5 no longer counts, and the square is expected
    // in full white.
    ignore->ignoreParentGroups = true;
    AddImage(own, Color::white());
    StepFrames(1);
    ImageData img = Render();
    const Color bg = Background(img);
    // Gives the colour of white laid over the background with alpha a; 0.25 lies a quarter of the
    // way from the background to white.
    auto blend = [&](float a) { return Color::Lerp(bg, Color::white(), a); };
    EXPECT_TRUE(Near(At(img, 30, 30), blend(0.5f)));
    EXPECT_TRUE(Near(At(img, 120, 30), blend(0.25f)));
    EXPECT_TRUE(Near(At(img, 30, 220), Color::white()));
}

TEST_F(UIRenderTest, ScreenCanvasesDrawBySortingOrderThenHierarchy) {
    Canvas* top = MakeCanvas(*scene, "top");
    top->sortingOrder = 1;
    AddImage(Square("red", top->transform(), 0, 0, 100), Color::red());
    Canvas* under = MakeCanvas(*scene, "under");  // later in the hierarchy, lower order
    AddImage(Square("blue", under->transform(), 50, 50, 100), Color::blue());
    Canvas* last = MakeCanvas(*scene, "last");  // same order as under, later: over it
    AddImage(Square("green", last->transform(), 120, 120, 50), Color::green());
    StepFrames(1);
    ImageData img = Render();
    // Red covers 0 to 100 and blue 50 to 150 on both axes, so they overlap here. Red wins by its
    // sorting order although its canvas comes first in the hierarchy.
    EXPECT_TRUE(Near(At(img, 75, 75), Color::red()));
    // Green (120 to 170) and blue overlap here with equal sorting orders, so the later canvas is
    // on top.
    EXPECT_TRUE(Near(At(img, 130, 130), Color::green()));
    // Only blue reaches this pixel: red ends at x 100 and green starts at x 120. It shows that the
    // lower canvas is drawn at all.
    EXPECT_TRUE(Near(At(img, 110, 140), Color::blue()));
}

TEST_F(UIRenderTest, WorldSpaceCanvasHidesBehindWhatStandsInFrontOfIt) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>();
    // a panel at z 0 spanning x -2..2; a wall in front of its left half
    GameObject* panel = Create("panel");
    // At a scale of 0.01 the 400 by 200 canvas units become a panel of 4 by 2 world units.
    panel->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    panel->AddComponent<RectTransform>()->sizeDelta = {400, 200};
    panel->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    AddImage(Stretched("fill", panel->transform()), Color::red());
    GameObject* wall = Create("wall");
    wall->transform()->SetPosition(Vector3(-1.5f, 0, -2));
    auto* mr = wall->AddComponent<MeshRenderer>();
    mr->material.color = Color::blue();
    // Unlit, so the wall shows its plain blue and can be compared without regard to lighting.
    mr->material.unlit = true;
    StepFrames(1);
    ImageData img = Render();
    Vector3 right = cam->GetComponent<Camera>()->WorldToScreenPoint(Vector3(1.5f, 0, 0));
    // The line from the camera at z -10 to this point crosses the wall's depth, z -2, at x = -1.5
    // * 8 / 10 = -1.2. That is 0.3 from the wall's centre, so the wall hides the panel here.
    Vector3 left = cam->GetComponent<Camera>()->WorldToScreenPoint(Vector3(-1.5f, 0, 0));
    EXPECT_TRUE(Near(At(img, int(right.x), int(right.y)), Color::red()));
    EXPECT_TRUE(Near(At(img, int(left.x), int(left.y)), Color::blue()));
}

// A plain opaque colour over the whole screen (the cover at start and
// between levels) hides the world and every item under it, which are then
// not drawn; what lies above it is. Anything short of that draws the world.
TEST_F(UIRenderTest, AnOpaqueScreenCoverLeavesWhatItHidesUndrawn) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -5));
    cam->AddComponent<Camera>();
    auto* wall = Create("wall")->AddComponent<MeshRenderer>();
    wall->material.color = Color::blue();
    wall->material.unlit = true;
    Canvas* canvas = MakeCanvas(*scene);
    AddImage(Square("under", canvas->transform(), 0, 0, 60), Color::green());
    // A parent between canvas and cover, so that cases can put a group or a mask above the cover
    // without touching the cover itself.
    RectTransform* holder = Stretched("holder", canvas->transform());
    RectTransform* coverRect = Stretched("cover", holder->transform());
    Image* cover = AddImage(coverRect, Color(0.2f, 0.3f, 0.5f, 1.0f));
    AddImage(Square("above", canvas->transform(), 120, 250, 40), Color::red());

    struct Case {
        const char* name;
        std::function<void()> change;
        bool hides;
    };
    // The opaque case has to run first: the changes are made to the one scene and stay in it for
    // the passes that follow.
    const Case cases[] = {
        {"opaque colour", [] {}, true},
        {"half clear", [&] { cover->color.a = 0.5f; }, false},
        {"group not quite opaque", [&] { holder->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.99f; }, false},
        {"a picture", [&] { cover->sprite = Sprite::Find("UI/Circle"); }, false},
        {"inside a mask", [&] { AddImage(holder, Color::white())->gameObject()->AddComponent<Mask>(); }, false},
        {"two pixels short of the top", [&] { coverRect->sizeDelta.y = -2 * kUnit; coverRect->anchoredPosition.y = -kUnit; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        StepFrames(1);
        const ImageData img = Render();
        if (c.hides) {
            // Pixels alone cannot tell a hidden wall from an undrawn one, since the cover hides it
            // either way; the instance count can.
            EXPECT_EQ(renderer().stats().meshInstances, 0);
            // The points are the middle, a spot over the green square and one near the upper right
            // corner.
            for (auto [x, y] : {std::pair{90, 160}, {10, 10}, {170, 310}})
                EXPECT_TRUE(Near(At(img, x, y), cover->color)) << x << "," << y;
            EXPECT_TRUE(Near(At(img, 140, 270), Color::red()));
        } else {
            EXPECT_EQ(renderer().stats().meshInstances, 1);
        }
    }
}

TEST_F(UIRenderTest, SlicedImageKeepsItsCornersAtAnySize) {
    Canvas* canvas = MakeCanvas(*scene);
    // 48-unit corners are 8 pixels here: the corner pixel is clear, the pixel 8 in is filled
    for (float w : {60.0f, 160.0f}) {
        RectTransform* r = Square("panel", canvas->transform(), 10, w > 100 ? 200 : 20, 60);
        // Square made the panel 60 by 60 pixels; only the width changes, so the wide panel must
        // stretch its middle and keep the corners as they are.
        r->sizeDelta.x = w * kUnit;
        AddImage(r, Color::red(), "UI/RoundedRect", Image::Type::Sliced);
    }
    StepFrames(1);
    ImageData img = Render();
    const Color bg = Background(img);
    for (int y0 : {20, 200}) {
        // The narrow panel ends at x 70 and the wide one at 170, so right - 1 is the last column
        // of each.
        int right = y0 == 20 ? 10 + 60 : 10 + 160;
        EXPECT_TRUE(Near(At(img, 10, y0), bg)) << y0;
        EXPECT_TRUE(Near(At(img, right - 1, y0 + 59), bg)) << y0;
        EXPECT_TRUE(Near(At(img, 10 + 8, y0 + 8), Color::red())) << y0;
        EXPECT_TRUE(Near(At(img, 10 + 1, y0 + 30), Color::red())) << y0;  // the straight edge is full
    }
}

// Bars as the figures wear them (a rounded frame masking a track and a fill
// slid out to its left, a cut-out that shows outside the frame only), in
// world-space canvases seen through a camera (turned, some overlapping) and
// on a screen canvas: masks the shader tests show what stencil masks show
// (a mask with another mask inside it counts in the stencil), in fewer draws.
TEST_F(UIRenderTest, BarsMaskedByTheShaderLookAsByTheStencil) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 1, -6));
    cam->transform()->SetRotation(Quaternion::Euler(10, 0, 0));
    cam->AddComponent<Camera>();
    std::vector<RectTransform*> frames;
    // Builds one bar and keeps its frame for the second half of the test. The fill is as wide as
    // the frame and is moved left by slide: with width 212 and slide -80, 132 units remain in view
    // and the mask cuts off the rest.
    auto bar = [&](Transform* parent, Vector2 at, Vector2 size, float slide) {
        RectTransform* frame = Element("frame", parent, {0.5f, 0.5f}, at, size);
        AddImage(frame, Color(0.12f, 0.16f, 0.27f, 0.9f), "UI/RoundedRect", Image::Type::Sliced)
            ->pixelsPerUnitMultiplier = 3.0f;
        frame->gameObject()->AddComponent<Mask>();
        AddImage(Stretched("track", frame->transform(), 6), Color(0, 0, 0, 0.25f));
        RectTransform* fill = Stretched("fill", frame->transform());
        fill->anchoredPosition.x = slide;
        AddImage(fill, Color(0.9f, 0.3f, 0.24f, 1.0f), "UI/RoundedRect", Image::Type::Sliced)
            ->pixelsPerUnitMultiplier = 4.0f;
        // Twice the frame's height and centred on it: for a height of 40 the cut-out reaches 20
        // units beyond the frame above and below, and only those ends show.
        RectTransform* cut = Element("cut", frame->transform(), {0.8f, 0.5f}, {0, 0}, {size.x * 0.3f, size.y * 2});
        AddImage(cut, Color(0.2f, 0.9f, 0.3f, 0.6f))->stencilComp = StencilCompare::NotEqual;
        frames.push_back(frame);
    };
    for (int i = 0; i < 6; ++i) {
        GameObject* go = Create("bar");
        // Steps of 0.45 are much smaller than a canvas's width (280 * 0.008 = 2.24), so neighbours
        // overlap, and their depth alternates between 0 and 2.
        go->transform()->SetPosition(Vector3(-1.2f + 0.45f * i, 0.3f * (i % 3), 2.0f * (i % 2)));
        go->transform()->SetRotation(Quaternion::Euler(0, -20.0f + 8.0f * i, 0));
        go->transform()->SetLocalScale(Vector3(0.008f, 0.008f, 0.008f));
        go->AddComponent<RectTransform>()->sizeDelta = {280, 90};
        go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        bar(go->transform(), {20, 14}, {212, 40}, -80.0f - 20.0f * i);
        bar(go->transform(), {20, -22}, {212, 20}, -150.0f);
    }
    Canvas* screen = MakeCanvas(*scene);
    bar(screen->transform(), {0, 600}, {700, 120}, -300.0f);
    StepFrames(1);
    const ImageData byShader = Render();
    // Copied now, because the second Render replaces the counters.
    const int shaderDraws = renderer().stats().drawCalls2D;
    // A nested mask sends each of the 13 frames through the stencil. It has no image, so the
    // picture itself should stay the same.
    for (RectTransform* frame : frames)
        Element("inner", frame->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10})->gameObject()->AddComponent<Mask>();
    StepFrames(1);
    const ImageData byStencil = Render();
    // Two pixels of slack for the whole frame, as the two ways of masking may round an edge
    // differently.
    EXPECT_LE(DifferingPixels(byShader, byStencil), 2);
    EXPECT_LT(shaderDraws, renderer().stats().drawCalls2D);
    EXPECT_LE(shaderDraws, 2);
}

TEST(TextLayoutTest, BreaksBetweenWordsToFitTheWidth) {
    std::shared_ptr<Font> font = Font::Default(false);
    ASSERT_NE(font, nullptr);
    const float size = 20.0f;
    // The extra unit keeps rounding from pushing "tap to" over the limit, while leaving too little
    // room for another word.
    const float w = font->MeasureWidth("tap to", size) + 1.0f;
    struct Case {
        const char* text;
        bool wrap;
        std::vector<std::string> lines;
    };
    // A newline breaks the line even where the text would fit, while without wrapping the width is
    // ignored.
    const Case cases[] = {
        {"tap to play now", true, {"tap to", "play", "now"}},
        {"tap to play now", false, {"tap to play now"}},
        {"tap\nto play", true, {"tap", "to", "play"}},
        {"unbreakableword x", true, {"unbreakableword", "x"}},  // a long word stays whole
        {"tap    to", true, {"tap", "to"}},  // the spaces at a break go
        {"", true, {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> out;
        TextLayout::BreakLines(*font, c.text, size, w, c.wrap, out);
        // BreakLines yields string views, which are copied into strings to compare with the
        // expected list.
        std::vector<std::string> got(out.begin(), out.end());
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(TextLayoutTest, FontsAreBakedNearTheSizeTheyAreDrawnAt) {
    struct Case {
        float pixels;
        float bake;
    };
    // The bake size is the next larger step, so glyphs are scaled down rather than up: 26 pixels
    // use 28 and 50 use 56. Past the largest step the size stays at 192, as for 900.
    for (Case c : {Case{11.0f, 12.0f}, Case{20.0f, 20.0f}, Case{26.0f, 28.0f}, Case{50.0f, 56.0f},
                   Case{130.0f, 144.0f}, Case{900.0f, 192.0f}}) {
        std::shared_ptr<Font> f = Font::ForPixelSize("", true, c.pixels);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->bakePixelHeight(), c.bake) << c.pixels;
    }
    // Comparing shared pointers compares addresses, so both requests must return the very same
    // font object: 19.5 and 20.0 pixels share one bake.
    EXPECT_EQ(Font::ForPixelSize("", false, 20.0f), Font::ForPixelSize("DejaVuSans", false, 19.5f));
}

}  // namespace
