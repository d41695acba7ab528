// Golden frames of the game's screens as a player sees them on a phone:
// the real main scene and level 1 (the boss fights: each boss's first level),
// rendered at 390×844 through surfaceless EGL (844×390 for the phone held
// sideways).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "engine/data/Resources.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/level/PowerUpIcons.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/DevelopmentMode.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_CheatScreen.h"
#include "game/ui/UI_DamageNumbers.h"
#include "game/ui/UI_GameScreen.h"
#include "game/ui/UI_SettingsScreen.h"
#include "render/ImageIO.h"
#include "render/OffscreenContext.h"
#include "render/Overlay.h"
#include "render/Renderer.h"
#include "tests/render/GoldenImage.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ScreensGoldenTest : public SceneFixture {
protected:
    static constexpr int kWidth = 390;
    static constexpr int kHeight = 844;

    /// One context for both shapes of the screen (contexts share no GL
    /// objects, and the renderer's caches outlive a test): a square target,
    /// drawn and read back at the screen's size.
    static OffscreenContext* Context() {
        static OffscreenContext* ctx = [] {
            auto* c = new OffscreenContext();
            c->Create(kHeight, kHeight);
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
        PersistentData::SetPath(dataDir.path());
        ASSERT_TRUE(Context()->ok()) << "no surfaceless EGL context";
        Context()->Bind();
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
        Screen::width = kWidth;
        Screen::height = kHeight;
        renderer.reset();
        Overlay::Clear();
        SceneFixture::TearDown();
        Resources::UnloadAll();
        PersistentData::SetPath("");
    }

    void TurnSideways() {
        Screen::width = kHeight;
        Screen::height = kWidth;
    }

    ImageData Render() {
        Context()->Bind();
        renderer->Render(scene.get(), Screen::width, Screen::height);
        ImageData img;
        img.width = Screen::width;
        img.height = Screen::height;
        renderer->ReadPixels(img.width, img.height, img.pixels);
        return img;
    }

    /// Compares the frame with tests/app/golden/<name>.png (ExpectMatchesGoldenFile).
    void ExpectMatchesGolden(const std::string& name) {
        ExpectMatchesGoldenFile(Render(), std::string(FW_SOURCE_DIR) + "/tests/app/golden/" + name + ".png", name);
    }

    /// Stored level `level` played by the bot (the archer at start level 8)
    /// until `frames` frames into its boss fight; false when it never got there.
    bool PlayIntoBossFight(int level, int frames) {
        GameData::Instance()->SetLevel(level);
        GameData::Instance()->SetPlayerStartLevel(8);
        core->NextLevel();
        StepSeconds(1.0f);
        AutoplayBot bot;
        int fight = 0;
        for (int frame = 0; frame < 9000 && fight < frames; ++frame) {
            bot.BeforeFrame(*scene);
            StepFrames(1);
            if (ui->_gameScreen->boss()) ++fight;
        }
        return fight == frames;
    }

    PlayerCharacter* Archer() const {
        const PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
        return pc ? pc->character.Get() : nullptr;
    }

    TempDir dataDir;
    std::unique_ptr<Renderer> renderer;
    GameCore* core = nullptr;
    GameUI* ui = nullptr;
};

}  // namespace

TEST_F(ScreensGoldenTest, StartScreen) { ExpectMatchesGolden("start_screen"); }

// A card that shows the icon of the kind taken.
TEST_F(ScreensGoldenTest, GameScreenWithAPowerUpCard) {
    core->StartLevel();
    StepSeconds(1.0f);
    ui->UpdateLevelProgress(0.35f);
    ui->ShowPowerUpNotification("TRIPLE SHOT", "Two more arrows fly with each shot",
                                PowerUpIcons::Get(PowerUpType::FrontArrows));
    StepSeconds(0.5f);
    ExpectMatchesGolden("game_screen");
}

// The finger holds the stick to the left under a resting card: the card's
// text stays over the stick's ring and knob, and the archer's bar, at the
// left edge of the road, stays whole on screen.
TEST_F(ScreensGoldenTest, CardOverTheStickAndTheArchersBarAtTheEdge) {
    core->StartLevel();
    StepSeconds(0.3f);
    ui->ShowPowerUpNotification("TRIPLE SHOT", "Two more arrows fly with each shot",
                                PowerUpIcons::Get(PowerUpType::FrontArrows));
    PointerDown(195, 190);  // pixels from the bottom: on the card's line
    StepFrames(1);
    PointerMove(130, 190);
    StepSeconds(1.2f);
    ExpectMatchesGolden("card_over_stick");
    PointerUp();
}

// Numbers over hit figures: on the goblin ahead plain, critical (bigger,
// gold), fire (orange) and ice (light blue); on the archer a heal (green)
// and a blow it takes (red), the archer flashing from it.
TEST_F(ScreensGoldenTest, HitNumbersAndTheHitFlash) {
    core->StartLevel();
    StepSeconds(0.5f);
    PlayerCharacter* archer = Archer();
    ASSERT_NE(archer, nullptr);
    // the goblin of the level nearest the archer, brought a few steps ahead of it,
    CharacterData* goblin = nullptr;
    float nearest = 1e9f;
    for (Character* c : core->CurrentLevel->gameObject()->GetComponentsInChildren<Character>())
        if (c != archer && !c->isDead) {
            const float d = (c->transform()->position() - archer->transform()->position()).magnitude();
            if (d < nearest) nearest = d, goblin = c->characterData();
        }
    ASSERT_NE(goblin, nullptr);
    // standing still (its behaviour off), so that its numbers and the archer's stand apart
    goblin->character()->SetEnabled(false);
    goblin->transform()->SetPosition(archer->transform()->position() + Vector3(2.0f, 0.0f, 9.0f));
    auto change = [&](CharacterData* data, int amount, bool critical, DamageType element) {
        CharacterData::HealthChange c;
        c.data = data;
        c.amount = amount;
        c.critical = critical;
        c.element = element;
        CharacterData::OnAnyHealthChange.Invoke(c);
        StepFrames(6);
    };
    change(goblin, -12, false, DamageType::Physical);
    change(goblin, -36, true, DamageType::Physical);
    change(goblin, -7, false, DamageType::Fire);
    change(goblin, -9, false, DamageType::Ice);
    change(archer->characterData(), 25, false, DamageType::Physical);
    change(archer->characterData(), -8, false, DamageType::Physical);
    ExpectMatchesGolden("hit_numbers");
}

// The level's number, the coins earned counted up, and two stars for an
// archer that ends the level with half its health.
TEST_F(ScreensGoldenTest, WinScreen) {
    core->StartLevel();
    StepSeconds(0.2f);
    PlayerManager::Instance()->AddMoney(120);
    CharacterData* data = Archer()->characterData();
    data->ChangeHealth(-static_cast<int>(data->stats.health * 0.5f));
    core->LevelWin();
    StepSeconds(1.0f);
    ExpectMatchesGolden("win_screen");
}

// How far along the level the archer got.
TEST_F(ScreensGoldenTest, LoseScreen) {
    core->StartLevel();
    StepSeconds(0.2f);
    ui->UpdateLevelProgress(0.63f);
    core->LevelLose();
    StepSeconds(0.2f);
    ExpectMatchesGolden("lose_screen");
}

TEST_F(ScreensGoldenTest, SettingsPanel) {
    core->StartLevel();
    StepSeconds(0.5f);
    UI_SettingsScreen* settings = ui->gameObject()->GetComponentInChildren<UI_SettingsScreen>(true);
    ASSERT_NE(settings, nullptr);
    settings->OnOpen();
    GameData::Instance()->SetVibration(false);
    settings->OnOpen();  // the switches show the stored state
    StepFrames(2);
    ExpectMatchesGolden("settings_panel");
}

/// The game started for development (--dev): the tuning panel is there.
class DevScreensGoldenTest : public ScreensGoldenTest {
protected:
    void SetUp() override {
        DevelopmentMode::SetEnabled(true);
        ScreensGoldenTest::SetUp();
    }
    void TearDown() override {
        ScreensGoldenTest::TearDown();
        DevelopmentMode::SetEnabled(false);
    }
};

TEST_F(DevScreensGoldenTest, TuningPanel) {
    core->StartLevel();
    StepSeconds(0.5f);
    UI_CheatScreen* tuning = ui->gameObject()->GetComponentInChildren<UI_CheatScreen>(true);
    ASSERT_NE(tuning, nullptr);
    tuning->OnOpen();
    StepFrames(2);
    ExpectMatchesGolden("tuning_panel");
}

TEST_F(ScreensGoldenTest, SidewaysPhone) {
    core->StartLevel();
    StepSeconds(0.5f);
    TurnSideways();
    StepFrames(2);
    ExpectMatchesGolden("sideways_phone");
}

// Each boss's first level played by the bot into its fight, 2.5 s in: the
// boss's bar in the progress bar's place, the archer and the boss both in
// the frame.
class BossFightGolden : public ScreensGoldenTest, public ::testing::WithParamInterface<int> {};

TEST_P(BossFightGolden, ArcherAndBossInTheFrameUnderTheBossBar) {
    ASSERT_TRUE(PlayIntoBossFight(GetParam(), 150)) << "the bot did not reach the boss";
    ExpectMatchesGolden("boss_fight_" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FirstLevelOfEachBoss, BossFightGolden, ::testing::Values(3, 6, 9));

// Lost in the boss fight, with the boss of the longest name: the health it had left.
TEST_F(ScreensGoldenTest, LoseScreenInTheBossFight) {
    ASSERT_TRUE(PlayIntoBossFight(6, 60)) << "the bot did not reach the boss";
    Character* boss = ui->_gameScreen->boss();
    ASSERT_NE(boss, nullptr);
    CharacterData* data = boss->characterData();
    AttackData hit(boss, nullptr);
    hit.AddDamage(DamageType::Physical, static_cast<int>(data->health() - data->stats.health * 0.29f));
    data->Damage(hit);
    core->LevelLose();
    StepSeconds(0.2f);
    ExpectMatchesGolden("lose_screen_boss");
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

namespace {

/// The screen pixels of a UI element (bottom-left origin), grown by pad.
struct PixelRect {
    int x0, y0, x1, y1;
};
PixelRect RectOf(const RectTransform* rt, int pad, int width, int height) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return {std::max(0, int(c[0].x) - pad), std::max(0, int(c[0].y) - pad), std::min(width, int(c[2].x) + pad),
            std::min(height, int(c[2].y) + pad)};
}

/// Reads one line of text with tesseract from the part r of frame: cut out,
/// three times larger, light text turned black on white. Empty when
/// tesseract cannot be run.
std::string ReadLine(const ImageData& frame, PixelRect r, const std::string& dir, const std::string& name) {
    constexpr int kScale = 3;
    ImageData out;
    out.width = (r.x1 - r.x0) * kScale;
    out.height = (r.y1 - r.y0) * kScale;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sx = r.x0 + x / kScale, sy = r.y0 + y / kScale;
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(sy) * frame.width + sx) * 4];
            const float luminance = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            const uint8_t v = luminance > 150.0f ? 0 : 255;
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
            q[0] = q[1] = q[2] = v;
            q[3] = 255;
        }
    const std::string path = dir + "/" + name + ".png";
    if (!ImageIO::WritePng(path, out)) return {};
    FILE* pipe = popen(("tesseract '" + path + "' - --psm 7 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

// The bot plays level 1 through the pointer; when its win screen has
// counted the coins up, the frame is read back by OCR: the level's number
// and the coins the level paid, as the progress record has them.
TEST_F(ScreensGoldenTest, WinScreenNumbersReadBackByOcrInABotPlayedRun) {
    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract is not installed (scripts/setup.sh tesseract-ocr tesseract-ocr-eng)";
    AutoplayBot bot;
    const int moneyBefore = GameData::Instance()->Money();
    int winFrames = 0;
    for (int frame = 0; frame < 4000 && winFrames < 40; ++frame) {
        bot.BeforeFrame(*scene);
        StepFrames(1);
        if (ui->_winScreen->gameObject()->activeInHierarchy()) ++winFrames;
    }
    ASSERT_EQ(winFrames, 40) << "the bot did not win level 1";
    const int coins = GameData::Instance()->Money() - moneyBefore;
    ASSERT_GT(coins, 0);
    const ImageData frame = Render();
    TempDir out;
    auto element = [&](const char* path) {
        return ui->transform()->Find(path)->gameObject()->GetComponent<RectTransform>();
    };
    const std::string level = ReadLine(frame, RectOf(element("WinScreen/Level"), 4, kWidth, kHeight), out.path(), "level");
    // the amount's box reaches over the coin beside it: cut from the coin's right edge
    PixelRect amountRect = RectOf(element("WinScreen/Coins/Amount"), 4, kWidth, kHeight);
    amountRect.x0 = std::max(amountRect.x0, RectOf(element("WinScreen/Coins/Coin"), 2, kWidth, kHeight).x1);
    const std::string amount = ReadLine(frame, amountRect, out.path(), "coins");
    EXPECT_EQ(level, "LEVEL 1");
    EXPECT_EQ(amount, "+" + std::to_string(coins));
}
