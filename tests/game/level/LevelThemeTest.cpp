// A level's theme sets the sky, fog, ambient light and sun when the level's
// object comes alive, and they stay until the next level's theme: no level
// leaves the look of the one before on screen, and consecutive chapters of
// the campaign look different.
#include <string>

#include "engine/data/Resources.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelTheme.h"
#include "tests/support/SceneFixture.h"

namespace {

class LevelThemeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        camera = Create("Camera")->AddComponent<Camera>();
        sun = Create("Sun")->AddComponent<Light>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Resources::UnloadAll();
    }
    /// A level root with a theme, switched on while it is built.
    LevelTheme* Level(Color sky, Color fog, float fogStart, Color sunColor) {
        GameObject* root = Create("Level");
        root->SetActive(false);
        LevelTheme* theme = root->AddComponent<LevelTheme>();
        theme->skyColor = sky;
        theme->fogColor = fog;
        theme->fogStartDistance = fogStart;
        theme->fogEndDistance = fogStart + 50.0f;
        theme->ambientSkyColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
        theme->ambientGroundColor = Color(0.3f, 0.2f, 0.1f, 1.0f);
        theme->sunColor = sunColor;
        theme->sunIntensity = 0.8f;
        root->SetActive(true);
        return theme;
    }
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

TEST_F(LevelThemeTest, ALevelSetsItsLookAndTheNextLevelReplacesIt) {
    const Color dusk(0.36f, 0.33f, 0.58f, 1.0f), duskFog(0.5f, 0.44f, 0.66f, 1.0f), warm(1.0f, 0.7f, 0.5f, 1.0f);
    LevelTheme* first = Level(dusk, duskFog, 25.0f, warm);
    EXPECT_EQ(camera->backgroundColor, dusk);
    EXPECT_EQ(RenderSettings::fogColor, duskFog);
    EXPECT_EQ(RenderSettings::fogStartDistance, 25.0f);
    EXPECT_EQ(RenderSettings::fogEndDistance, 75.0f);
    EXPECT_EQ(RenderSettings::ambientSkyColor, Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(RenderSettings::ambientGroundColor, Color(0.3f, 0.2f, 0.1f, 1.0f));
    EXPECT_EQ(sun->color, warm);
    EXPECT_EQ(sun->intensity, 0.8f);

    // the next level is made in the frame the old one is destroyed: its
    // look stays, whatever order the two objects go in
    const Color day(0.55f, 0.78f, 0.96f, 1.0f), white(1, 1, 1, 1);
    Object::Destroy(first->gameObject());
    Level(day, day, 35.0f, white);
    StepFrames(2);
    EXPECT_EQ(camera->backgroundColor, day);
    EXPECT_EQ(RenderSettings::fogColor, day);
    EXPECT_EQ(RenderSettings::fogStartDistance, 35.0f);
    EXPECT_EQ(sun->color, white);
}

TEST_F(LevelThemeTest, ConsecutiveChaptersOfTheCampaignLookDifferent) {
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    auto themeOf = [](int n) {
        const GameObject* level = Resources::Load("Levels/Level_" + std::to_string(n));
        return level ? level->GetComponent<LevelTheme>() : nullptr;
    };
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(n);
        const LevelTheme* theme = themeOf(n);
        ASSERT_NE(theme, nullptr);
        EXPECT_FALSE(theme->theme.empty());
        if (n <= 3) continue;
        const LevelTheme* before = themeOf(n - 3);  // the same place in the chapter before
        ASSERT_NE(before, nullptr);
        EXPECT_NE(theme->theme, before->theme);
        EXPECT_NE(theme->skyColor, before->skyColor);
    }
}

}  // namespace
