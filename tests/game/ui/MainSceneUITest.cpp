// The authored screens of the main scene, driven by taps as a player would.
#include <algorithm>

#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/VirtualJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_GameScreen.h"
#include "game/ui/UI_LoseScreen.h"
#include "game/ui/UI_WinScreen.h"
#include "game/ui/UI_LevelProgressBar.h"
#include "tests/game/MainSceneFixture.h"

namespace {
class MainSceneUITest : public MainSceneFixture {
protected:
    void Boot() {
        BootMainScene();
        ui = GameUI::Instance();
        ASSERT_NE(ui, nullptr);
    }
    /// Level 3 started by a tap and its boss fight begun; the HUD's boss (null without one).
    Character* StartTheBossFightOfLevel3() {
        GameData::Instance()->SetLevel(3);
        GameCore::Instance()->NextLevel();
        StepSeconds(1.0f);
        TapAt(195, 600);
        StepFrames(1);
        GameCore::Instance()->LevelBoss();
        StepFrames(1);
        return ui->_gameScreen->boss();
    }
    /// A blow of damage points to the figure (from no one).
    static void Hurt(Character* figure, int damage) {
        AttackData blow(figure, nullptr);
        blow.AddDamage(DamageType::Physical, damage);
        figure->characterData()->Damage(blow);
    }
    /// Taps the middle of the named object of the GameUI tree.
    void Tap(const char* path) { TapOn(ui->transform(), path); }
    bool Shown(Behaviour* b) const { return b && b->gameObject()->activeInHierarchy(); }
    std::string TextOf(const char* path) const {
        Transform* t = ui->transform()->Find(path);
        Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no text>";
    }

    GameUI* ui = nullptr;
};
}  // namespace

TEST_F(MainSceneUITest, StartScreenShowsMoneyAndThePriceTogether) {
    WriteUserDataFile(R"({"money":1250,"playerStartLevel":3})");
    Boot();
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));
    EXPECT_TRUE(Shown(ui->_upgradeScreen.Get()));  // the upgrade panel comes with the start screen
    EXPECT_TRUE(Shown(ui->_moneyScreen.Get()));
    EXPECT_EQ(TextOf("MoneyScreen/Amount"), "1250");
    EXPECT_EQ(TextOf("StartScreen/UpgradeButton/Label/Price/Amount"), "30");
    EXPECT_EQ(ui->_transitionScreen->alpha(), 0.0f);
    // nothing logged but the camera's snap behind the archer once the path is attached
    EXPECT_EQ(log->lines, std::vector<std::string>{"ResetCamera()"});
}

TEST_F(MainSceneUITest, TappingUpgradeBuysWithoutStartingAndTappingElsewhereStarts) {
    WriteUserDataFile(R"({"money":35})");
    Boot();
    GameData* data = GameData::Instance();
    Tap("StartScreen/UpgradeButton");
    EXPECT_EQ(data->Money(), 25);
    EXPECT_EQ(data->PlayerStartLevel(), 2);
    EXPECT_EQ(TextOf("MoneyScreen/Amount"), "25");
    EXPECT_EQ(TextOf("StartScreen/UpgradeButton/Label/Price/Amount"), "20");
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));  // still waiting for the tap to play
    Tap("StartScreen/UpgradeButton");
    Tap("StartScreen/UpgradeButton");  // 20 asked, 5 left: nothing happens
    EXPECT_EQ(data->Money(), 5);
    EXPECT_EQ(data->PlayerStartLevel(), 3);

    Tap("StartScreen/TapHint");
    EXPECT_TRUE(Shown(ui->_gameScreen.Get()));
    EXPECT_TRUE(Shown(ui->_moneyScreen.Get()));
    EXPECT_FALSE(Shown(ui->_startScreen.Get()));
    EXPECT_EQ(TextOf("GameScreen/Level"), "LEVEL 1");
    EXPECT_EQ(data->Attempt(), 1);
}

// The archer's bar is drawn in play and steps back while a result shows
// (the result's texts stand over the archer).
TEST_F(MainSceneUITest, WinAndLoseButtonsReplaceTheLevel) {
    Boot();
    GameCore* core = GameCore::Instance();
    auto archerBarDrawn = [] {
        CharacterData* data = PlayerManager::Instance()->PlayerController->character->characterData();
        const Canvas* bar = data->_characterBar->GetComponent<Canvas>();
        return bar->isActiveAndEnabled();
    };
    TapAt(195, 600);  // anywhere on the start screen
    ASSERT_TRUE(Shown(ui->_gameScreen.Get()));
    StepFrames(1);
    EXPECT_TRUE(archerBarDrawn());
    core->LevelWin();
    EXPECT_TRUE(Shown(ui->_winScreen.Get()));
    EXPECT_FALSE(Shown(ui->_moneyScreen.Get()));
    StepFrames(1);
    EXPECT_FALSE(archerBarDrawn());
    Tap("WinScreen/NextButton");
    StepSeconds(0.4f);
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_2");
    EXPECT_GT(ui->_transitionScreen->alpha(), 0.9f);  // the new level is revealed from behind the cover
    StepSeconds(1.5f);
    EXPECT_EQ(ui->_transitionScreen->alpha(), 0.0f);

    TapAt(195, 600);
    StepFrames(1);
    EXPECT_TRUE(archerBarDrawn());
    core->LevelLose();
    EXPECT_TRUE(Shown(ui->_loseScreen.Get()));
    StepFrames(1);
    EXPECT_FALSE(archerBarDrawn());
    Tap("LoseScreen/RetryButton");
    StepSeconds(0.4f);
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_2");
    EXPECT_EQ(TextOf("GameScreen/Level"), "LEVEL 2");
}

TEST_F(MainSceneUITest, NextLabelSinksUnderTheFingerOnEveryWin) {
    Boot();
    GameCore* core = GameCore::Instance();
    RectTransform* label = ui->transform()->Find("WinScreen/NextButton/Label")->gameObject()->GetComponent<RectTransform>();
    for (int win = 1; win <= 2; ++win) {
        // started from code: no other press comes between the two presses of NEXT
        core->StartLevel();
        StepFrames(1);
        core->LevelWin();
        ASSERT_TRUE(Shown(ui->_winScreen.Get())) << "win " << win;
        const Vector3 c = ui->transform()->Find("WinScreen/NextButton")->gameObject()->GetComponent<RectTransform>()->worldCenter();
        PointerDown(c.x, c.y);
        StepFrames(1);
        EXPECT_EQ(label->anchoredPosition, Vector2(0, 5)) << "win " << win;
        PointerUp();
        StepFrames(1);
        StepSeconds(0.4f);
        ASSERT_TRUE(Shown(ui->_startScreen.Get())) << "win " << win;
        EXPECT_EQ(label->anchoredPosition, Vector2(0, 35)) << "win " << win;
    }
}

TEST_F(MainSceneUITest, OnlyTheFirstTapOfTheWinOrLoseButtonCounts) {
    struct Case {
        const char* what;
        bool win;
        const char* button;
    };
    const Case cases[] = {{"win", true, "WinScreen/NextButton"}, {"lose", false, "LoseScreen/RetryButton"}};
    Boot();
    GameCore* core = GameCore::Instance();
    for (const Case& c : cases) {
        core->StartLevel();
        StepFrames(1);
        c.win ? core->LevelWin() : core->LevelLose();
        Tap(c.button);
        StepSeconds(0.15f);
        Tap(c.button);  // a second tap while the cover comes down does not put the level off
        StepSeconds(0.15f);
        EXPECT_TRUE(Shown(ui->_startScreen.Get())) << c.what;
        StepSeconds(1.5f);
        // shown again later, the button works again
        core->StartLevel();
        StepFrames(1);
        c.win ? core->LevelWin() : core->LevelLose();
        Tap(c.button);
        StepSeconds(0.35f);
        EXPECT_TRUE(Shown(ui->_startScreen.Get())) << c.what << ", shown again";
        StepSeconds(1.5f);
    }
}

TEST_F(MainSceneUITest, ProgressBarEndsInTheLevelsIconAndFillsWithProgress) {
    Boot();
    UI_LevelProgressBar* bar = ui->_gameScreen->levelProgressBar.Get();
    ASSERT_NE(bar, nullptr);
    const bool boss = GameCore::Instance()->CurrentLevel->IsBossLevel;
    EXPECT_EQ(bar->_levelTargetImage->sprite, boss ? bar->_bossTarget : bar->_chestTarget);
    ASSERT_TRUE(bar->_bossTarget && bar->_chestTarget);
    // the authored fill is as wide as its empty offset: empty shows nothing, full covers the track
    RectTransform* fill = bar->_levelBarFill->rectTransform();
    EXPECT_FLOAT_EQ(fill->width(), -bar->_maxOffsetPosition.x);
    EXPECT_EQ(fill->anchoredPosition, Vector2(bar->_maxOffsetPosition.x, 0));
    TapAt(195, 600);
    StepFrames(2);
    GameCore::Instance()->Pause(true);  // the path stands: no progress report overrides the one below
    ui->UpdateLevelProgress(0.5f);
    StepSeconds(0.2f);
    EXPECT_EQ(fill->anchoredPosition, Vector2(bar->_maxOffsetPosition.x * 0.5f, 0));
}

// The win screen tells the result: the level won, the coins of the level
// counted up from 0 (and coins that come after the win join the count), and
// stars for the health the archer kept. Two wins in a row, the second with
// little health left.
TEST_F(MainSceneUITest, WinScreenTellsTheLevelTheCoinsCountedUpAndStarsForTheHealthLeft) {
    WriteUserDataFile(R"({"money":500})");
    Boot();
    GameCore* core = GameCore::Instance();
    UI_WinScreen* win = ui->_winScreen.Get();
    struct Case {
        int level;
        float healthLeft;
        int coins;
        int stars;
    };
    const Case cases[] = {{1, 1.0f, 120, 3}, {2, 0.25f, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TapAt(195, 600);  // start
        PlayerManager::Instance()->AddMoney(c.coins);
        CharacterData* archer = PlayerManager::Instance()->PlayerController->character->characterData();
        archer->ChangeHealth(-static_cast<int>(archer->stats.health * (1.0f - c.healthLeft)));
        core->LevelWin();
        StepFrames(1);
        EXPECT_EQ(TextOf("WinScreen/Level"), "LEVEL " + std::to_string(c.level));
        EXPECT_LT(win->coinsShown(), c.coins);  // counting
        StepSeconds(win->countTime);
        EXPECT_EQ(TextOf("WinScreen/Coins/Amount"), "+" + std::to_string(c.coins));
        EXPECT_EQ(win->stars(), c.stars);
        const char* stars[] = {"WinScreen/Stars/Left", "WinScreen/Stars/Middle", "WinScreen/Stars/Right"};
        for (int i = 0; i < 3; ++i) {
            const Image* star = ui->transform()->Find(stars[i])->gameObject()->GetComponent<Image>();
            EXPECT_EQ(star->color == Color::white(), i < c.stars) << stars[i];
        }
        PlayerManager::Instance()->AddMoney(30);  // a late payout, as a boss's chest gives
        StepFrames(1);
        EXPECT_EQ(TextOf("WinScreen/Coins/Amount"), "+" + std::to_string(c.coins + 30));
        Tap("WinScreen/NextButton");
        StepSeconds(1.5f);
    }
}

TEST_F(MainSceneUITest, LoseScreenShowsHowFarAlongTheLevelTheArcherGot) {
    Boot();
    GameCore* core = GameCore::Instance();
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.63f, "63% OF THE WAY"}, {0.996f, "99% OF THE WAY"}, {0.0f, "0% OF THE WAY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TapAt(195, 600);
        StepFrames(1);
        core->Pause(true);  // the path stands: no report overrides the one below
        ui->UpdateLevelProgress(c.progress);
        core->LevelLose();
        EXPECT_EQ(TextOf("LoseScreen/ProgressText"), c.text);
        EXPECT_FLOAT_EQ(ui->_loseScreen->progressFill->fillAmount, c.progress);
        Tap("LoseScreen/RetryButton");
        StepSeconds(1.5f);
    }
}

// Won by the boss's fall, the win screen holds back for a beat (the boss
// falls, its chest bursts) and then fades in; a tap on NEXT before it is in
// does nothing, one after goes on.
TEST_F(MainSceneUITest, WinScreenHoldsBackForABeatAfterTheBossFalls) {
    Boot();
    GameCore* core = GameCore::Instance();
    Character* boss = StartTheBossFightOfLevel3();
    ASSERT_NE(boss, nullptr);
    CharacterData* data = boss->characterData();
    Hurt(boss, static_cast<int>(data->health()) + 1);
    StepFrames(1);
    UI_WinScreen* win = ui->_winScreen.Get();
    ASSERT_TRUE(Shown(win));
    EXPECT_FALSE(win->revealed());
    EXPECT_EQ(win->coinsShown(), 0);
    Tap("WinScreen/NextButton");
    StepSeconds(0.5f * win->bossBeat);
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_3") << "a tap before the panel is in";
    EXPECT_LT(win->group->alpha, 0.01f);
    StepSeconds(0.5f * win->bossBeat + win->revealTime + 0.05f);
    EXPECT_TRUE(win->revealed());
    EXPECT_FLOAT_EQ(win->group->alpha, 1.0f);
    Tap("WinScreen/NextButton");
    StepSeconds(0.4f);
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_4");
}

// Lost in the boss fight, the path is behind the archer: the lose screen
// tells how much health the boss had left (rounded up: a boss with a sliver
// left is not at 0 %), and shows it on the bar.
TEST_F(MainSceneUITest, LoseScreenInTheBossFightTellsTheBossesHealthLeft) {
    Boot();
    GameCore* core = GameCore::Instance();
    Character* boss = StartTheBossFightOfLevel3();
    ASSERT_NE(boss, nullptr);
    CharacterData* data = boss->characterData();
    Hurt(boss, static_cast<int>(data->stats.health * 0.653f));
    const float left = data->HealthFraction();
    ASSERT_GT(left, 0.34f);
    ASSERT_LT(left, 0.35f);
    core->LevelLose();
    EXPECT_EQ(TextOf("LoseScreen/ProgressText"), "OGRE CHIEF HAD 35% LEFT");
    EXPECT_NEAR(ui->_loseScreen->progressFill->fillAmount, left, 1e-4f);
    // the next try's lose screen, on the road, is about the way again
    Tap("LoseScreen/RetryButton");
    StepSeconds(1.5f);
    TapAt(195, 600);
    StepFrames(1);
    core->Pause(true);
    ui->UpdateLevelProgress(0.4f);
    core->LevelLose();
    EXPECT_EQ(TextOf("LoseScreen/ProgressText"), "40% OF THE WAY");
}

// During the boss battle the boss's bar (name, level, health) stands where
// the progress bar was; with the next level the progress bar is back.
TEST_F(MainSceneUITest, BossBarTakesTheProgressBarsPlaceForTheFight) {
    Boot();
    GameCore* core = GameCore::Instance();
    GameData::Instance()->SetLevel(3);
    core->NextLevel();
    StepSeconds(1.0f);
    ASSERT_TRUE(core->CurrentLevel->IsBossLevel);
    TapAt(195, 600);
    StepFrames(1);
    UI_GameScreen* screen = ui->_gameScreen.Get();
    EXPECT_FALSE(screen->bossBar->activeInHierarchy());
    core->LevelBoss();
    StepFrames(1);
    Character* boss = screen->boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_TRUE(screen->bossBar->activeInHierarchy());
    EXPECT_FALSE(screen->levelProgressBar->gameObject()->activeInHierarchy());
    CharacterData* data = boss->characterData();
    EXPECT_EQ(TextOf("GameScreen/BossBar/Name"),
              screen->BossNameOf(boss->gameObject()->name) + "  LVL " + std::to_string(data->level));
    EXPECT_EQ(screen->BossNameOf("Boss_1"), "OGRE CHIEF");  // the scene's name for the first boss
    EXPECT_EQ(screen->BossNameOf("Boss_9(Clone)"), "BOSS 9");
    EXPECT_EQ(TextOf("GameScreen/BossBar/Health"), std::to_string(static_cast<int>(data->health())));
    EXPECT_FLOAT_EQ(screen->bossHealthFill->fillAmount, 1.0f);
    // the name and the health number each shrink to fit their own box, and
    // the boxes stand apart: a long name with a two-digit level never runs
    // into a four-digit health
    Vector3 name[4], health[4];
    for (auto [path, corners] : {std::pair{"GameScreen/BossBar/Name", name}, {"GameScreen/BossBar/Health", health}}) {
        const Transform* t = ui->transform()->Find(path);
        EXPECT_TRUE(t->gameObject()->GetComponent<Text>()->resizeTextForBestFit) << path;
        t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    }
    EXPECT_LT(name[2].x, health[0].x);
    Hurt(boss, static_cast<int>(data->stats.health / 2));
    StepFrames(1);
    EXPECT_EQ(TextOf("GameScreen/BossBar/Health"), std::to_string(static_cast<int>(std::ceil(data->health()))));
    EXPECT_GT(screen->bossHealthFill->fillAmount, 0.5f);  // it eases down, not jumps
    StepSeconds(1.0f);
    EXPECT_NEAR(screen->bossHealthFill->fillAmount, data->HealthFraction(), 1e-3f);
    core->NextLevel();
    StepSeconds(1.0f);
    TapAt(195, 600);
    StepFrames(1);
    EXPECT_EQ(screen->boss(), nullptr);
    EXPECT_FALSE(screen->bossBar->activeInHierarchy());
    EXPECT_TRUE(screen->levelProgressBar->gameObject()->activeInHierarchy());
}

TEST(BossDisplayNameTest, ObjectNamesReadAsCapitalsWithSpaces) {
    const struct {
        const char* object;
        const char* shown;
    } cases[] = {{"Boss_2", "BOSS 2"}, {"Ogre Chief(Clone)", "OGRE CHIEF"}, {"", "BOSS"}, {"_", "BOSS"}};
    for (const auto& c : cases) EXPECT_EQ(UI_GameScreen::BossDisplayName(c.object), c.shown) << c.object;
}

// Nothing of the joystick covers the HUD: its canvas draws under the
// screens' (cards, level title, progress bar), which take taps first only
// where they have buttons.
TEST_F(MainSceneUITest, TheHudDrawsOverTheJoystick) {
    Boot();
    const Canvas* hud = ui->gameObject()->GetComponent<Canvas>();
    const PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
    const Canvas* stick = Canvas::RootCanvasOf(pc->joystick->gameObject());
    ASSERT_TRUE(hud && stick && hud != stick);
    const std::vector<Canvas*> order = Canvas::RootsInDrawOrder(scene.get());
    const auto at = [&](const Canvas* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    EXPECT_LT(at(stick), at(hud));
    // a drag that starts on a resting card (the lower part of the screen,
    // pixels from the bottom) still steers
    TapAt(195, 600);
    ui->ShowPowerUpNotification("TRIPLE SHOT", "Two more arrows fly with each shot");
    StepSeconds(0.5f);
    PointerDown(195, 187);
    StepFrames(1);
    PointerMove(260, 187);
    StepFrames(3);
    EXPECT_GT(pc->joystick->Horizontal(), 0.2f);
    PointerUp();
}
