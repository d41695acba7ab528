#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/GameUI.h"
#include "tests/game/core/FlowScene.h"

namespace {
class ScreensTest : public FlowFixture {
protected:
    /// Which of the switched screens are shown, as letters in GameUI's field order
    /// (Start, Upgrade, Money, Win, Lose, Game), '-' for a hidden one.
    std::string Shown() const {
        std::string s;
        s += Visible(ui->_startScreen.Get()) ? 'S' : '-';
        s += Visible(ui->_upgradeScreen.Get()) ? 'U' : '-';
        s += Visible(ui->_moneyScreen.Get()) ? 'M' : '-';
        s += Visible(ui->_winScreen.Get()) ? 'W' : '-';
        s += Visible(ui->_loseScreen.Get()) ? 'L' : '-';
        s += Visible(ui->_gameScreen.Get()) ? 'G' : '-';
        return s;
    }
    std::string PriceText() const { return ui->_upgradeScreen->levelUpgradePrice->text; }
};
}  // namespace

TEST_F(ScreensTest, EachShowHidesTheOthersAndFalseHidesAll) {
    BuildScene();
    StepFrames(1);
    GameObject* transition = ui->_transitionScreen->gameObject();
    enum class Show { Start, Game, Win, Lose };
    struct Case {
        Show show;
        bool enable;
        const char* shown;
    };
    const Case cases[] = {
        {Show::Win, true, "---W--"},    // the money counter goes with the win
        {Show::Start, true, "S-M---"},  // and comes back with the start screen
        {Show::Game, true, "--M--G"},
        {Show::Lose, true, "----L-"},
        {Show::Game, false, "------"},
        {Show::Start, true, "S-M---"},
        {Show::Start, false, "------"},
        {Show::Win, false, "------"},
    };
    for (const Case& c : cases) {
        switch (c.show) {
            case Show::Start: ui->ShowStartScreen(c.enable); break;
            case Show::Game: ui->ShowGameScreen(c.enable); break;
            case Show::Win: ui->ShowWinScreen(c.enable); break;
            case Show::Lose: ui->ShowLoseScreen(c.enable); break;
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_TRUE(transition->activeSelf());  // the overlay lives outside the switching
    }
}

TEST_F(ScreensTest, UpgradeBuysAStartLevelAtTenTimesTheLevel) {
    struct Case {
        int startLevel, money, taps;
        int moneyAfter, startLevelAfter;
        const char* price;  // shown before the taps, then after them
        const char* priceAfter;
    };
    const Case cases[] = {
        {1, 9, 1, 9, 1, "10", "10"},    // too little: a tap changes nothing
        {1, 10, 1, 0, 2, "10", "20"},   // exactly enough
        {3, 100, 2, 30, 5, "30", "50"}, // 30, then 40
        {2, 25, 3, 5, 3, "20", "30"},   // the second and third taps find too little
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start level " << c.startLevel << ", money " << c.money);
        WriteUserDataFile(R"({"money":)" + std::to_string(c.money) + R"(,"playerStartLevel":)" +
                          std::to_string(c.startLevel) + "}");
        BuildScene();
        StepFrames(1);
        UI_UpgradeScreen* upgrade = ui->_upgradeScreen.Get();
        upgrade->UpdateUpgradeButtons();  // as when the panel starts
        EXPECT_EQ(PriceText(), c.price);
        for (int i = 0; i < c.taps; ++i) upgrade->OnLevelUpgrade();
        EXPECT_EQ(data->Money(), c.moneyAfter);
        EXPECT_EQ(data->PlayerStartLevel(), c.startLevelAfter);
        EXPECT_EQ(PriceText(), c.priceAfter);
        EXPECT_EQ(upgrade->startLevelUpgradePrice, std::stoi(c.priceAfter));
        EXPECT_EQ(MoneyText(), std::to_string(c.moneyAfter));
        // what was bought is in the file at once
        EXPECT_NE(ReadUserDataFile().find(R"("money":)" + std::to_string(c.moneyAfter) + ","), std::string::npos);
        EXPECT_NE(ReadUserDataFile().find(R"("playerStartLevel":)" + std::to_string(c.startLevelAfter)),
                  std::string::npos);
        TearDown();
        SetUp();
    }
}

TEST_F(ScreensTest, UpgradeChargesThePriceOfTheStartLevelStoredNow) {
    WriteUserDataFile(R"({"money":100,"playerStartLevel":5})");
    BuildScene();
    StepFrames(1);
    UI_UpgradeScreen* upgrade = ui->_upgradeScreen.Get();
    upgrade->UpdateUpgradeButtons();
    EXPECT_EQ(PriceText(), "50");
    data->SetPlayerStartLevel(1);  // progress reset behind the panel's back
    upgrade->OnLevelUpgrade();
    EXPECT_EQ(data->Money(), 90);
    EXPECT_EQ(data->PlayerStartLevel(), 2);
    EXPECT_EQ(PriceText(), "20");
}

TEST_F(ScreensTest, GameScreenShowsTheStoredLevelNumber) {
    WriteUserDataFile(R"({"level":23})");
    BuildScene();
    StepFrames(1);
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_1");  // template 1 for level 23
    EXPECT_EQ(LevelText(), "LEVEL 23");
}

TEST_F(ScreensTest, RevealHoldsTheOverlayForTheDelayThenFadesOverDurationOn) {
    BuildScene();
    StepSeconds(2.0f);  // past the boot reveal
    UI_TransitionScreen* t = ui->_transitionScreen.Get();
    ASSERT_EQ(t->durationOn, 1.0f);
    t->EnableTransition(true, 0.3f);
    EXPECT_EQ(t->alpha(), 1.0f);  // opaque at once
    StepSeconds(0.25f);
    EXPECT_EQ(t->alpha(), 1.0f);
    StepSeconds(0.55f);  // 0.8 s after the call
    EXPECT_NEAR(t->alpha(), 0.5f, 0.04f);
    StepSeconds(0.55f);  // 1.35 s
    EXPECT_EQ(t->alpha(), 0.0f);
}

TEST_F(ScreensTest, RevealFadesOverDurationOnNotDurationOff) {
    BuildScene();
    StepSeconds(2.0f);
    UI_TransitionScreen* t = ui->_transitionScreen.Get();
    t->durationOn = 0.5f;
    t->durationOff = 2.0f;
    t->EnableTransition(true, 0.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(t->alpha(), 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(t->alpha(), 0.0f);
    t->EnableTransition(false, 0.0f);  // the cover holds opaque over its own duration
    StepSeconds(1.0f);
    EXPECT_EQ(t->alpha(), 1.0f);
}

TEST_F(ScreensTest, AnInactiveOverlayTakesItsEndStateAtOnce) {
    BuildScene();
    StepSeconds(2.0f);
    UI_TransitionScreen* t = ui->_transitionScreen.Get();
    t->gameObject()->SetActive(false);
    struct Case {
        bool enable;
        float delay;
        float alpha;
    };
    for (Case c : {Case{true, 0.3f, 0.0f}, Case{false, 0.3f, 1.0f}, Case{true, 0.0f, 0.0f}, Case{false, 0.0f, 1.0f}}) {
        t->EnableTransition(c.enable, c.delay);
        EXPECT_EQ(t->alpha(), c.alpha) << "enable " << c.enable << " delay " << c.delay;
        StepFrames(2);
        EXPECT_EQ(t->alpha(), c.alpha) << "enable " << c.enable << " delay " << c.delay;
    }
}

TEST_F(ScreensTest, CoverIsClearAtOnceOpaqueAfterTheDelayAndCancelsAReveal) {
    BuildScene();
    StepSeconds(2.0f);
    UI_TransitionScreen* t = ui->_transitionScreen.Get();
    t->EnableTransition(true, 0.0f);
    StepSeconds(0.5f);  // half way through the fade
    EXPECT_GT(t->alpha(), 0.3f);
    EXPECT_LT(t->alpha(), 0.7f);
    t->EnableTransition(false, 0.0f);
    EXPECT_EQ(t->alpha(), 0.0f);
    StepFrames(1);  // a delay of 0 still waits a frame
    EXPECT_EQ(t->alpha(), 1.0f);
    StepSeconds(2.0f);  // the cancelled reveal does not come back
    EXPECT_EQ(t->alpha(), 1.0f);
}
