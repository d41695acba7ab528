/*
 * Checks the layout arithmetic of UI rectangles: how anchors, pivot, position and size give screen
 * corners, how children follow their parents, and how screen points map back. The fixture's screen
 * is 540×960 pixels against a canvas of 1080×1920 units, so lengths in canvas units come out
 * halved in pixels. Most tests create an element, then compare its world corners or centre with
 * numbers worked out by hand. The last test varies the screen size and checks the scale factor
 * behind that halving.
 */
#include <gtest/gtest.h>

#include "engine/rendering/Screen.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

using namespace uitest;

class RectTransformTest : public UIFixture {
protected:
    // Compares corner 0 (lower left) and corner 2 (upper right), which together fix an unrotated
    // rectangle. A rotated element needs another check, because its corners change places.
    static void ExpectCorners(const RectTransform* rt, Vector2 lowerLeft, Vector2 upperRight, const char* what) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        EXPECT_NEAR(c[0].x, lowerLeft.x, 1e-3f) << what;
        EXPECT_NEAR(c[0].y, lowerLeft.y, 1e-3f) << what;
        EXPECT_NEAR(c[2].x, upperRight.x, 1e-3f) << what;
        EXPECT_NEAR(c[2].y, upperRight.y, 1e-3f) << what;
    }
};

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheElementInPixels) {
    struct Case {
        const char* what;
        // Anchors and pivot are fractions, of the parent and of the element itself. Position and
        // size are in canvas units.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 lowerLeft, upperRight;  // screen pixels of the 540×960 screen
    };
    // Bottom strip as an example: the anchors span the full 1080 units and the size adds -200, so
    // the strip is 880 wide and runs from x 100 to 980. Its pivot is on the lower edge at y 100,
    // and its top is at 250. Halved, this gives (50, 50) to (490, 125).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {360, 110}, {340, 885}, {520, 940}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50}, {515, 910}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-200, 150}, {50, 50}, {490, 125}},
        {"half-width band", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {10, 0}, {0, 60}, {140, 465}, {410, 495}},
    };
    Canvas* canvas = MakeCanvas(*scene);
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.what, canvas->transform(), {0, 0}, c.anchoredPosition, c.sizeDelta, c.pivot);
        // Element takes a single anchor point for both ends, so the case's own pair replaces it
        // here.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        ExpectCorners(rt, c.lowerLeft, c.upperRight, c.what);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInsideTheirParentAndObjectsWithoutOneStretch) {
    Canvas* canvas = MakeCanvas(*scene);
    RectTransform* panel = Element("panel", canvas->transform(), {0, 0}, {100, 200}, {600, 400}, {0, 0});
    GameObject* group = GameObject::Create("group", panel->transform());  // no RectTransform: the panel's rect
    RectTransform* corner = Element("corner", group->transform(), {1, 0}, {-10, 10}, {50, 50}, {1, 0});
    // The panel covers x 100 to 700 from y 200 upwards. The corner hangs on its lower-right point,
    // so its right edge is at 690 and its left at 640, with y from 210 to 260. In pixels that is
    // (320, 105) to (345, 130).
    ExpectCorners(corner, {(100 + 600 - 10 - 50) / 2.0f, (200 + 10) / 2.0f}, {(100 + 600 - 10) / 2.0f, (200 + 60) / 2.0f},
                  "corner");
    // The width comes from the panel, through the group that has no rectangle of its own, and is
    // in canvas units.
    EXPECT_FLOAT_EQ(corner->parentRect().width, 600.0f);
    EXPECT_FLOAT_EQ(corner->width(), 50.0f);
}

TEST_F(RectTransformTest, TransformScaleAndRotationApplyAboutThePivot) {
    Canvas* canvas = MakeCanvas(*scene);
    RectTransform* plain = Element("plain", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* scaled = Element("scaled", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    scaled->transform()->SetLocalScale(Vector3(2, 2, 1));
    // 100 units are 50 pixels, doubled to 100 by the scale. Growing evenly about the centre (270,
    // 480) gives 220 to 320 and 430 to 530.
    ExpectCorners(scaled, {220, 430}, {320, 530}, "scaled");
    // Has to be a square of the same size and place as plain; otherwise the turned corners would
    // not fall on plain's corners. Either direction of turn is accepted.
    RectTransform* turned = Element("turned", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    turned->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    Vector3 p[4], t[4];
    plain->GetWorldCorners(p);
    turned->GetWorldCorners(t);
    // a quarter turn moves each corner to a neighbour's place
    bool movedToNeighbour = (t[0] - p[1]).magnitude() < 1e-3f || (t[0] - p[3]).magnitude() < 1e-3f;
    EXPECT_TRUE(movedToNeighbour);
    EXPECT_NEAR((turned->worldCenter() - Vector3(270, 480, 0)).magnitude(), 0.0f, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndPivotPlacementKeepTheOtherEdges) {
    Canvas* canvas = MakeCanvas(*scene);
    RectTransform* rt = Stretched("panel", canvas->transform());
    rt->SetOffsetMin({10, 20});
    // Must move just the upper-right edges. The 10 and 20 set before have to survive, giving (5,
    // 10) in pixels, while the other corner is (1080 - 30) / 2 = 525 and (1920 - 40) / 2 = 940.
    rt->SetOffsetMax({-30, -40});
    ExpectCorners(rt, {5, 10}, {525, 940}, "offsets");
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    RectTransform* badge = Element("badge", canvas->transform(), {1, 1}, {-50, -50}, {100, 100});
    // The badge stays anchored to the top-right corner, so its anchored position has to change to
    // bring the pivot to the centre.
    badge->SetLocalPivotPosition({0, 0});  // the canvas centre
    EXPECT_NEAR((badge->worldCenter() - Vector3(270, 480, 0)).magnitude(), 0.0f, 1e-3f);
    // Axis 0 is the width. Both anchors lie on one point and add no width of their own, so the
    // size must supply the full 300.
    badge->SetSizeWithCurrentAnchors(0, 300);
    EXPECT_FLOAT_EQ(badge->width(), 300.0f);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTheElement) {
    Canvas* canvas = MakeCanvas(*scene);
    RectTransform* rt = Element("button", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({270, 480}, local));
    // Local points are measured from the pivot, which sits in the middle of this element.
    EXPECT_EQ(local, Vector2(0, 0));
    struct Case {
        Vector2 pixel;
        bool inside;
    };
    // The element covers pixels 220 to 320 across and 455 to 505 up. Its lower-left corner still
    // counts as inside, while one pixel past the right edge or below the bottom does not.
    for (Case c : {Case{{270, 480}, true}, Case{{220, 455}, true}, Case{{321, 480}, false}, Case{{270, 454}, false}})
        EXPECT_EQ(rt->ContainsScreenPoint(c.pixel), c.inside) << c.pixel.x << "," << c.pixel.y;
    RectTransform* loose = GameObject::Create("loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(loose->ScreenPointToLocalPoint({1, 1}, local));  // on no canvas
}

TEST_F(RectTransformTest, CanvasScalerFitsTheReferenceScreen) {
    struct Case {
        const char* what;
        ScaleMode mode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        float w, h;
        float scale;
    };
    // For the 390×844 phone the ratios are 390/1080, about 0.361, and 844/1920, about 0.440.
    // Expand takes the smaller, so the whole reference area fits, and Shrink takes the larger.
    // Matching halfway gives their geometric mean, about 0.398, not the plain average. Without a
    // screen the scale is 1, because a zero would spoil later divisions.
    const Case cases[] = {
        {"phone, expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 390, 844, 390.0f / 1080.0f},
        {"landscape, expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1920, 1080, 0.5625f},
        {"reference", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1080, 1920, 1.0f},
        {"phone, shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 390, 844, 844.0f / 1920.0f},
        {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 390, 844, 390.0f / 1080.0f},
        {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 390, 844, 844.0f / 1920.0f},
        {"match between", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 390, 844,
         std::sqrt(390.0f / 1080.0f * 844.0f / 1920.0f)},
        {"constant", ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 390, 844, 2.0f},
        {"no screen yet", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 0, 0, 1.0f},
    };
    // One canvas serves all the cases, so its scale has to follow the changed settings and screen
    // size each time.
    Canvas* canvas = MakeCanvas(*scene);
    canvas->constantScaleFactor = 2.0f;
    for (const Case& c : cases) {
        canvas->uiScaleMode = c.mode;
        canvas->screenMatchMode = c.match;
        canvas->matchWidthOrHeight = c.matchWidthOrHeight;
        Screen::width = static_cast<int>(c.w);
        Screen::height = static_cast<int>(c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.what;
        // The canvas is as wide as the screen divided by the scale: 390 pixels at 0.361 make 1080
        // units, and at the constant 2 they make 195. The case without a screen has no width to
        // compare.
        if (c.scale > 0.0f && c.w > 0.0f) EXPECT_NEAR(canvas->rect().width, c.w / c.scale, 1e-2f) << c.what;
    }
}

}  // namespace
