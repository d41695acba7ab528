/*
 * Moves a progress bar, built by hand on a small canvas, and checks where its fill ends up.
 * Progress 0 to 1 maps evenly to an anchored x from -590 to 0, so 0.5 gives -295, and values
 * outside are clamped. A visible bar glides there over 0.1 s of stepped time, while a hidden one
 * jumps. The tests therefore step frames between a report and its check, except where the value
 * must arrive at once.
 */
#include "game/ui/UI_LevelProgressBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/support/SceneFixture.h"

namespace {
class LevelProgressBarTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        // A parent of its own, so a test can hide the bar by switching off the screen around it.
        panel = Create("GameScreen", canvas->transform());
        GameObject* barObject = Create("Bar", panel->transform());
        bar = barObject->AddComponent<UI_LevelProgressBar>();
        GameObject* fillObject = Create("Fill", barObject->transform());
        fill = fillObject->AddComponent<RectTransform>();
        bar->_levelBarFill = fillObject->AddComponent<Image>();
        GameObject* iconObject = Create("Icon", barObject->transform());
        icon = iconObject->AddComponent<Image>();
        bar->_levelTargetImage = icon;
        bar->_bossTarget = Sprite::Find("UI/Circle");
        bar->_chestTarget = Sprite::Find("UI/Square");
        // Deliberately off in both axes, so StartsEmpty passes only if the bar itself puts the
        // fill at its empty place.
        fill->anchoredPosition = {123, 45};
        StepFrames(1);  // the bar starts
    }

    GameObject* panel = nullptr;
    UI_LevelProgressBar* bar = nullptr;
    RectTransform* fill = nullptr;
    Image* icon = nullptr;
};
}  // namespace

TEST_F(LevelProgressBarTest, StartsEmpty) { EXPECT_EQ(fill->anchoredPosition, Vector2(-590, 0)); }

TEST_F(LevelProgressBarTest, GlideLeavesTheFirstFrameAtStartAndLandsAfterUpdateTime) {
    bar->UpdateLevelProgress(1.5f);
    EXPECT_EQ(fill->anchoredPosition, Vector2(-590, 0));  // the first step is at the start
    StepFrames(3);  // 0.05 s of 0.1
    EXPECT_NEAR(fill->anchoredPosition.x, -295.0f, 1.0f);
    // Seven frames in all, about 0.117 s, so the glide is over.
    StepFrames(4);
    EXPECT_EQ(fill->anchoredPosition, Vector2(0, 0));  // clamped to full
    bar->UpdateLevelProgress(-1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(fill->anchoredPosition, Vector2(-590, 0));
}

TEST_F(LevelProgressBarTest, OverlappingGlidesTrailTheProgressAndEndOnTheLast) {
    // reported each frame, as while travelling: the fill follows about 0.1 s behind
    float progress = 0.0f;
    for (int i = 0; i < 30; ++i) {
        progress += 0.01f;
        bar->UpdateLevelProgress(progress);
        StepFrames(1);
    }
    // After 30 reports progress is 0.3 and this is -413; the fill may lag by less than a tenth of
    // the track, so it lies above -472.
    const float trueX = -590.0f + 590.0f * progress;
    EXPECT_LT(fill->anchoredPosition.x, trueX);
    EXPECT_GT(fill->anchoredPosition.x, trueX - 590.0f * 0.1f);
    StepSeconds(0.2f);
    EXPECT_NEAR(fill->anchoredPosition.x, trueX, 0.01f);
}

TEST_F(LevelProgressBarTest, HiddenBarTakesTheValueAtOnce) {
    panel->SetActive(false);
    bar->UpdateLevelProgress(0.5f);
    // No frame is stepped before this check.
    EXPECT_EQ(fill->anchoredPosition, Vector2(-295, 0));
    bar->SetLevelValue(2.0f);
    EXPECT_EQ(fill->anchoredPosition, Vector2(0, 0));
}

TEST_F(LevelProgressBarTest, EndIconShowsBossOrChest) {
    bar->SetTargetImage(true);
    EXPECT_EQ(icon->sprite, bar->_bossTarget);
    bar->SetTargetImage(false);
    EXPECT_EQ(icon->sprite, bar->_chestTarget);
}
