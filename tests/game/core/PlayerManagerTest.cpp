#include "game/core/PlayerManager.h"

#include "tests/game/core/FlowScene.h"

namespace {
class PlayerManagerTest : public FlowFixture {};
}  // namespace

TEST_F(PlayerManagerTest, ClearSwitchResetsProgressButKeepsAttemptsAndSwitches) {
    WriteUserDataFile(R"({"level":9,"attempt":4,"money":300,"playerStartLevel":6,"sound":false})");
    BuildScene();
    playerManager->ClearPlayerData = true;
    StepFrames(1);
    EXPECT_EQ(data->PlayerStartLevel(), 1);
    EXPECT_EQ(data->Money(), 0);
    EXPECT_EQ(data->Attempt(), 4);
    EXPECT_FALSE(data->Sound());
    EXPECT_NE(ReadUserDataFile().find(R"("money":0)"), std::string::npos);
}

TEST_F(PlayerManagerTest, AddingNothingStillSavesAndRefreshesTheCounter) {
    WriteUserDataFile(R"({"money":40})");
    BuildScene();
    StepFrames(1);
    ui->_moneyScreen->moneyText = "stale";
    int writes = 0;
    CountWrites(writes);
    playerManager->AddMoney(0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ui->_moneyScreen->moneyText, "40");
    playerManager->AddMoney(1210);
    EXPECT_EQ(ui->_moneyScreen->moneyText, "1250");
}

TEST_F(PlayerManagerTest, ResetRemovesTheFigureAndHidesTheJoystick) {
    BuildScene();
    StepFrames(1);
    playerManager->EnablePlayerJoystic(true);
    ASSERT_TRUE(player->character);
    EXPECT_TRUE(player->joystick->gameObject()->activeSelf());
    playerManager->ResetPlayerController();
    StepFrames(1);
    EXPECT_FALSE(player->character);
    EXPECT_FALSE(player->joystick->gameObject()->activeSelf());
    EXPECT_TRUE(input->EnableInputs);  // the joystick's switch-off turns touch input on
}
