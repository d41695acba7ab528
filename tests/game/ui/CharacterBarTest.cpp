/*
 * Checks a bar that shows health and level by sliding two fill images, and that turns to the
 * camera and can be kept on screen. A fraction f maps to an anchored x of (f - 1) * 200, so 0 is
 * full and -200 is empty. Updates glide over _updateTime as frames are stepped, or land inside the
 * call when that time is zero or the bar is hidden. A full level bar raises OnLevelIncrease and
 * empties; which of the two comes first depends on the method that filled it.
 */
#include "game/ui/CharacterBar.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/GameCamera.h"
#include "tests/support/SceneFixture.h"

namespace {
class CharacterBarTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        owner = Create("Character");
        // The bar sits on a child, so a test can hide or turn the owner and see what that does to
        // the bar.
        GameObject* canvasObject = Create("Bar", owner->transform());
        canvasObject->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        bar = canvasObject->AddComponent<CharacterBar>();
        auto fillImage = [&](const char* name) {
            GameObject* go = Create(name, canvasObject->transform());
            go->AddComponent<RectTransform>();
            return go->AddComponent<Image>();
        };
        // The references are assigned before the first frame below, in which the bar does its
        // set-up.
        bar->_healthBarFill = fillImage("HealthFill");
        bar->_levelBarFill = fillImage("LevelFill");
        bar->_characterLevel = Create("Label", canvasObject->transform())->AddComponent<Text>();
        bar->OnLevelIncrease.AddListener([this] { ++levelsGained; });
        StepFrames(1);  // set-up
    }
    Vector2 Health() const { return bar->_healthBarFill->rectTransform()->anchoredPosition; }
    Vector2 Level() const { return bar->_levelBarFill->rectTransform()->anchoredPosition; }

    GameObject* owner = nullptr;
    CharacterBar* bar = nullptr;
    int levelsGained = 0;
};
}  // namespace

TEST_F(CharacterBarTest, StartsWithFullHealthAndAnEmptyLevelBar) {
    EXPECT_EQ(Health(), Vector2(0, 0));
    EXPECT_EQ(Level(), Vector2(-200, 0));
}

TEST_F(CharacterBarTest, HealthGlidesToTheClampedFraction) {
    bar->_updateTime = 0.2f;
    struct Case {
        float value;
        Vector2 end;
    };
    // The cases run on one bar, each glide starting where the last one ended. 0.25 gives (0.25 -
    // 1) * 200 = -150; 1.5 is clamped to 1 and -1 to 0.
    const Case cases[] = {{0.25f, {-150, 0}}, {1.5f, {0, 0}}, {-1.0f, {-200, 0}}, {0.5f, {-100, 0}}};
    for (const Case& c : cases) {
        bar->UpdateHealth(c.value);
        // A little longer than the 0.2 s glide, so the exact end value can be compared.
        StepSeconds(0.25f);
        EXPECT_EQ(Health(), c.end) << c.value;
    }
}

TEST_F(CharacterBarTest, WithoutUpdateTimeAnUpdateLandsWithinTheCall) {
    bar->_updateTime = 0.0f;
    // No frame is stepped in this test, so each value has to be in place when its call returns.
    bar->UpdateHealth(0.25f);
    EXPECT_EQ(Health(), Vector2(-150, 0));
    bar->UpdateLevel(0.5f);
    EXPECT_EQ(Level(), Vector2(-100, 0));
    bar->UpdateLevel(1.0f);
    EXPECT_EQ(levelsGained, 1);
    EXPECT_EQ(Level(), Vector2(-200, 0));
}

TEST_F(CharacterBarTest, ALaterUpdateEndsOnItsValue) {
    bar->_updateTime = 0.5f;
    bar->UpdateHealth(0.2f);
    StepSeconds(0.1f);
    bar->UpdateHealth(0.8f);
    // Time is now 0.55 s: the first glide ran from 0 to 0.5 s, the second runs from 0.1 to 0.6 s.
    // If the first had the last word, the bar would finish at -160 and not at -40.
    StepSeconds(0.45f);  // the first glide has ended (its -160 overwritten), the second not yet
    EXPECT_GT(Health().x, -40.0f);
    EXPECT_LT(Health().x, -35.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(Health(), Vector2(-40, 0));
}

TEST_F(CharacterBarTest, FullLevelBarGlidesToFullThenEmptiesAndRaisesOnce) {
    bar->_updateTime = 0.2f;
    std::vector<float> seenAtRaise;
    // The vector is captured by reference, so the bar must not raise the event after the test body
    // has ended.
    bar->OnLevelIncrease.AddListener([&] { seenAtRaise.push_back(Level().x); });
    bar->UpdateLevel(1.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(levelsGained, 0);
    EXPECT_GT(Level().x, -200.0f);
    StepSeconds(0.15f);
    EXPECT_EQ(levelsGained, 1);
    EXPECT_EQ(seenAtRaise, std::vector<float>{-200.0f});  // emptied before the listeners hear of it
    // The extra second would show a second raise, for example from a glide that goes on after the
    // bar was emptied.
    StepSeconds(1.0f);
    EXPECT_EQ(levelsGained, 1);
}

TEST_F(CharacterBarTest, SetLevelValueRaisesBeforeEmptying) {
    std::vector<float> seenAtRaise;
    bar->OnLevelIncrease.AddListener([&] { seenAtRaise.push_back(Level().x); });
    bar->SetLevelValue(0.75f);
    EXPECT_EQ(Level(), Vector2(-50, 0));
    EXPECT_EQ(levelsGained, 0);
    // Clamped to 1, so the listeners see the bar full at x = 0; UpdateLevel, in contrast, empties
    // it before they are called.
    bar->SetLevelValue(1.2f);
    EXPECT_EQ(seenAtRaise, std::vector<float>{0.0f});
    EXPECT_EQ(Level(), Vector2(-200, 0));
}

TEST_F(CharacterBarTest, SetLevelWritesTheLabelAndEmptiesTheLevelBar) {
    // Half full first (x = -100), so that the emptying done by SetLevel can be seen.
    bar->SetLevelValue(0.5f);
    bar->SetLevel(7);
    EXPECT_EQ(bar->_characterLevel->text, "lvl.7");
    EXPECT_EQ(Level(), Vector2(-200, 0));
}

TEST_F(CharacterBarTest, HiddenBarTakesValuesAtOnce) {
    bar->_updateTime = 1.0f;
    owner->SetActive(false);
    // _updateTime is a full second and no frame follows, so a glide would still be at its start
    // when the values are read.
    bar->UpdateHealth(0.25f);
    bar->UpdateLevel(1.0f);
    EXPECT_EQ(Health(), Vector2(-150, 0));
    EXPECT_EQ(Level(), Vector2(-200, 0));
    EXPECT_EQ(levelsGained, 1);
}

TEST_F(CharacterBarTest, FillAmountVariantGlidesTheHealthImageFill) {
    bar->_updateTime = 0.2f;
    bar->UpdateHealthBar(0.4f);
    StepSeconds(0.1f);
    // Halfway from 1.0 to 0.4 is 0.7. At 60 frames a second one frame changes the fill by 0.05, so
    // the tolerance allows for being one frame off.
    EXPECT_NEAR(bar->_healthBarFill->fillAmount, 0.7f, 0.06f);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(bar->_healthBarFill->fillAmount, 0.4f);
}

TEST_F(CharacterBarTest, FacesTheWayTheCameraLooksAfterUpdates) {
    GameObject* cam = Create("Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<GameCamera>();
    cam->transform()->SetRotation(Quaternion::Euler(28, 15, 0));
    owner->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // the figure turns away
    StepFrames(1);
    // Read after the frame and not worked out from the angles above, so the bar is compared with
    // the direction the camera really has by then.
    const Vector3 f = bar->transform()->forward(), want = cam->transform()->forward();
    EXPECT_NEAR(f.x, want.x, 1e-4f);
    EXPECT_NEAR(f.y, want.y, 1e-4f);
    EXPECT_NEAR(f.z, want.z, 1e-4f);
}

// A bar that keeps on screen (the archer's) slides in from the screen's
// edge as far as it takes to stand whole, and back to its place under its
// figure once the figure is clear of the edge; other bars stay where they are.
TEST(CharacterBarOnScreenTest, AKeptBarSlidesInFromTheEdgeAndBack) {
    Scene scene(Scene::Kind::Live);
    Screen::width = 390;
    Screen::height = 844;
    GameObject* eye = scene.CreateGameObject("Camera");
    eye->AddComponent<Camera>()->fieldOfView = 60.0f;
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        GameObject* figure = scene.CreateGameObject("Figure");
        GameObject* barObject = scene.CreateGameObject("Bar", figure->transform());
        barObject->transform()->SetLocalPosition(Vector3(0, 2.75f, 0));
        barObject->transform()->SetLocalScale(Vector3(0.008f, 0.008f, 0.008f));
        barObject->AddComponent<RectTransform>()->sizeDelta = Vector2(280, 90);
        barObject->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        auto* bar = barObject->AddComponent<CharacterBar>();
        bar->keepOnScreen = keep;
        const Camera* camera = Camera::main();
        // Half the bar's width in world units: 0.5 * 280 * 0.008 = 1.12.
        const float half = 0.5f * 280 * 0.008f;
        // Gives the screen x, in pixels, of the bar's left end. Stepping along world right works
        // because this camera is not rotated.
        auto leftEdge = [&] {
            return camera->WorldToScreenPoint(barObject->transform()->position() - Vector3::right() * half).x;
        };
        // the figure at the left edge of the screen, 12 units ahead
        const float edgeX = -12.0f * std::tan(30.0f * Mathf::Deg2Rad) * 390.0f / 844.0f;
        figure->transform()->SetPosition(Vector3(edgeX, -2.75f, 12));
        scene.Step(1.0f / 60.0f);
        scene.Step(1.0f / 60.0f);
        if (keep)
            EXPECT_NEAR(leftEdge(), bar->screenMargin, 0.5f);
        else
            EXPECT_LT(leftEdge(), 0.0f);
        figure->transform()->SetPosition(Vector3(0, -2.75f, 12));
        // With the figure in the middle, the bar's 1.12 units to each side are well inside 3.20,
        // so one frame has to bring back the exact local place.
        scene.Step(1.0f / 60.0f);
        EXPECT_EQ(barObject->transform()->localPosition(), Vector3(0, 2.75f, 0));
        // Removes this figure before the next pass; the step after it lets the destruction take
        // effect.
        Object::Destroy(figure);
        scene.Step(1.0f / 60.0f);
    }
}
