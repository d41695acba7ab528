// The authored screens of the main scene, driven by taps as a player would.
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/ui/GameUI.h"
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

TEST_F(MainSceneUITest, WinAndLoseButtonsReplaceTheLevel) {
    Boot();
    GameCore* core = GameCore::Instance();
    TapAt(195, 600);  // anywhere on the start screen
    ASSERT_TRUE(Shown(ui->_gameScreen.Get()));
    core->LevelWin();
    EXPECT_TRUE(Shown(ui->_winScreen.Get()));
    EXPECT_FALSE(Shown(ui->_moneyScreen.Get()));
    Tap("WinScreen/NextButton");
    StepSeconds(0.4f);
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_2");
    EXPECT_GT(ui->_transitionScreen->alpha(), 0.9f);  // the new level is revealed from behind the cover
    StepSeconds(1.5f);
    EXPECT_EQ(ui->_transitionScreen->alpha(), 0.0f);

    TapAt(195, 600);
    core->LevelLose();
    EXPECT_TRUE(Shown(ui->_loseScreen.Get()));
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
