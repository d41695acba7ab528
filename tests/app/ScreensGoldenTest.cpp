// Golden frames of the game's screens as a player sees them on a phone:
// the real main scene and level 1, rendered at 390×844 through surfaceless EGL.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/Resources.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/ui/GameUI.h"
#include "render/ImageIO.h"
#include "render/OffscreenContext.h"
#include "render/Overlay.h"
#include "render/Renderer.h"
#include "tests/render/GoldenImage.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Boots the real main scene at phone size and compares what the renderer draws with stored images.
// SetUp leaves the game on its start screen; a test then drives core and ui to the screen it
// wants, steps time so that animations reach a known point, and renders.
class ScreensGoldenTest : public SceneFixture {
protected:
    static constexpr int kWidth = 390;
    static constexpr int kHeight = 844;

    static OffscreenContext* Context() {
        // One context serves all tests of the process: the static is created on first use and
        // never deleted, so it outlives each test's renderer.
        static OffscreenContext* ctx = [] {
            auto* c = new OffscreenContext();
            c->Create(kWidth, kHeight);
            return c;
        }();
        return ctx;
    }

    void SetUp() override {
        SceneFixture::SetUp();
        RenderSettings::Reset();
        Overlay::Clear();
        Screen::width = kWidth;
        Screen::height = kHeight;
        // Progress goes to this test's own temporary folder. The path is set before the scene
        // loads, so the game starts from an empty folder and not from a player's saved level or
        // money.
        PersistentData::SetPath(dataDir.path());
        // The context has to exist before Renderer::Init. A failed ASSERT here ends SetUp early
        // and skips the test body, but TearDown still runs, which is why it copes with a null
        // renderer.
        ASSERT_TRUE(Context()->ok()) << "no surfaceless EGL context";
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init());
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
        ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
        StepSeconds(1.5f);  // the boot reveal has faded
        core = GameCore::Instance();
        ui = GameUI::Instance();
        ASSERT_NE(core, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        // The renderer goes first, while the scene it drew and the loaded resources still exist.
        renderer.reset();
        Overlay::Clear();
        SceneFixture::TearDown();
        Resources::UnloadAll();
        PersistentData::SetPath("");
    }

    ImageData Render() {
        // Binding comes before drawing, and the pixels are read back from the same context right
        // after it, so the image holds this frame.
        Context()->Bind();
        renderer->Render(scene.get(), kWidth, kHeight);
        ImageData img;
        img.width = kWidth;
        img.height = kHeight;
        Context()->ReadPixels(img.pixels);
        return img;
    }

    /// Compares the frame with tests/app/golden/<name>.png (ExpectMatchesGoldenFile).
    void ExpectMatchesGolden(const std::string& name) {
        ExpectMatchesGoldenFile(Render(), std::string(FW_SOURCE_DIR) + "/tests/app/golden/" + name + ".png", name);
    }

    TempDir dataDir;
    std::unique_ptr<Renderer> renderer;
    GameCore* core = nullptr;
    GameUI* ui = nullptr;
};

}  // namespace

TEST_F(ScreensGoldenTest, StartScreen) { ExpectMatchesGolden("start_screen"); }

TEST_F(ScreensGoldenTest, GameScreenWithAPowerUpCard) {
    core->StartLevel();
    StepSeconds(1.0f);
    ui->UpdateLevelProgress(0.35f);
    ui->ShowPowerUpNotification("TRIPLE SHOT", "Two more arrows fly with each shot");
    // Half a second lets the card come in; the golden image was taken at this moment, so changing
    // the step changes the picture.
    StepSeconds(0.5f);
    ExpectMatchesGolden("game_screen");
}

TEST_F(ScreensGoldenTest, WinScreen) {
    core->StartLevel();
    core->LevelWin();
    StepSeconds(0.2f);
    ExpectMatchesGolden("win_screen");
}

TEST_F(ScreensGoldenTest, LoseScreen) {
    core->StartLevel();
    core->LevelLose();
    StepSeconds(0.2f);
    ExpectMatchesGolden("lose_screen");
}

TEST_F(ScreensGoldenTest, LargeMoneyAmountsShrinkToStayOffTheCoin) {
    RectTransform* coin = ui->transform()->Find("MoneyScreen/Coin")->gameObject()->GetComponent<RectTransform>();
    RectTransform* pill = ui->transform()->Find("MoneyScreen/Pill")->gameObject()->GetComponent<RectTransform>();
    Vector3 c[4], p[4];
    coin->GetWorldCorners(c);
    pill->GetWorldCorners(p);
    // the coin's right half (its left half hangs over the pill's edge) and the
    // screen right of the pill: no digit may reach either
    GameData::Instance()->SetMoney(0);
    ui->UpdateMoneyScreen();
    // The frame with money 0 is the reference: its single digit stays clear of both regions, so a
    // pixel that differs there later comes from a longer amount.
    const ImageData small = Render();
    // the read-back rows run bottom-up like the screen's y
    const int coinX0 = int((c[0].x + c[2].x) * 0.5f), coinX1 = int(c[2].x), coinY0 = int(c[0].y), coinY1 = int(c[2].y);
    // The region starts one pixel past the pill's truncated right edge, so the column the edge
    // cuts through is left out: an edge at 120.6 gives 121.
    const int pillX1 = int(p[2].x) + 1, pillY0 = int(p[0].y), pillY1 = int(p[2].y);
    // Amounts of five, seven and nine digits, so the text has to shrink further each time.
    for (int money : {99999, 1234567, 123456789}) {
        GameData::Instance()->SetMoney(money);
        ui->UpdateMoneyScreen();
        const ImageData big = Render();
        EXPECT_EQ(DifferingPixels(small, big, coinX0, coinX1, coinY0, coinY1), 0) << money << " over the coin";
        EXPECT_EQ(DifferingPixels(small, big, pillX1, kWidth, pillY0, pillY1), 0) << money << " beyond the pill";
    }
}
