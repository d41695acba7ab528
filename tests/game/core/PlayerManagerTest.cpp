/*
 * Checks that PlayerManager carries each of its calls through to everything that depends on it:
 * saved progress, the money counter, the archer, the joystick, touch input and the camera. Save
 * files are written before the scene is built, because the first frames read them. The first
 * fixture uses the plain flow scene; the second adds an archer with stats, so that levels and the
 * move and attack switches can be read from the spawned figure.
 */
#include "game/core/PlayerManager.h"

#include "game/combat/CharacterData.h"
#include "game/level/BossArea.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/core/FlowScene.h"

namespace {
class PlayerManagerTest : public FlowFixture {};
}  // namespace

TEST_F(PlayerManagerTest, ClearSwitchResetsProgressButKeepsAttemptsAndSwitches) {
    // Money 300 and start level 6 are there to be wiped; attempt 4 and the sound switched off are
    // there to survive.
    WriteUserDataFile(R"({"level":9,"attempt":4,"money":300,"playerStartLevel":6,"sound":false})");
    BuildScene();
    // Set between building the scene and its first frame, so that the switch is already on when
    // the manager starts.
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
    // The amount stays 40, so only a text that was wrong beforehand can show that the counter is
    // rewritten even when nothing is added.
    ui->_moneyScreen->moneyText->text = "stale";
    int writes = 0;
    // Counting begins after the first frame, so that writes made while starting up are not
    // included.
    CountWrites(writes);
    playerManager->AddMoney(0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(MoneyText(), "40");
    playerManager->AddMoney(1210);
    EXPECT_EQ(MoneyText(), "1250");
}

TEST_F(PlayerManagerTest, ResetRemovesTheFigureAndHidesTheJoystick) {
    BuildScene();
    StepFrames(1);
    playerManager->EnablePlayerJoystic(true);
    ASSERT_TRUE(player->character);
    EXPECT_TRUE(player->joystick->gameObject()->activeSelf());
    playerManager->ResetPlayerController();
    // The figure is checked only after a frame has passed, which gives its removal time to take
    // effect.
    StepFrames(1);
    EXPECT_FALSE(player->character);
    EXPECT_FALSE(player->joystick->gameObject()->activeSelf());
    EXPECT_TRUE(input->EnableInputs);  // the joystick's switch-off turns touch input on
}

namespace {
/// The flow scene with an archer template that has stats, so that its level shows.
class PlayerManagerFigureTest : public FlowFixture {
protected:
    // The order matters: the save file must exist before the scene is built, and the template must
    // be assigned before the two frames in which the level loads and spawns the archer. Otherwise
    // the figure would lack its stats or its start level of 3.
    void SetUp() override {
        FlowFixture::SetUp();
        GameObject* tmpl = store.CreateGameObject("Archer");
        auto* figure = tmpl->AddComponent<PlayerCharacter>();
        auto* stats = tmpl->AddComponent<CharacterData>();
        stats->stats.health = 50;
        figure->_characterData = stats;
        WriteUserDataFile(R"({"playerStartLevel":3})");
        BuildScene();
        player->characterTemplate = tmpl;
        StepFrames(2);  // the first level loads and spawns the archer
    }
    PlayerCharacter* figure() const { return player->character.Get(); }
    // Holds the template apart from the running scene, so that the archer the tests see is the
    // spawned one and not the template itself.
    Scene store{Scene::Kind::Dormant};
};
}  // namespace

TEST_F(PlayerManagerFigureTest, LevelSetUpAimsTheCameraAndSpawnsAtTheBoughtLevel) {
    ASSERT_TRUE(figure());
    EXPECT_EQ(camera->Target.Get(), player->transform());
    EXPECT_EQ(figure()->characterData()->level, 3);
}

TEST_F(PlayerManagerFigureTest, UpgradeRaisesTheFigureAlreadyStanding) {
    // One call has three effects, each checked below: the value in memory goes from 3 to 4, the
    // file is saved, and the archer that was spawned at level 3 is raised without a new spawn.
    playerManager->IncreasePlayerStartLevel(1);
    EXPECT_EQ(data->PlayerStartLevel(), 4);
    EXPECT_NE(ReadUserDataFile().find(R"("playerStartLevel":4)"), std::string::npos);
    EXPECT_EQ(figure()->characterData()->level, 4);
}

TEST_F(PlayerManagerFigureTest, TouchSwitchesSteeringAndSaysSo) {
    // Moving and attacking exclude each other: a touch lets the archer move and holds its fire,
    // and letting go does the reverse.
    playerManager->EnableControl(true);
    EXPECT_TRUE(log->Contains("PLAYER TOUCHED SCREEN = True"));
    EXPECT_TRUE(figure()->MoveEnabled);
    EXPECT_FALSE(figure()->AttackEnabled);
    playerManager->EnableControl(false);
    EXPECT_TRUE(log->Contains("PLAYER TOUCHED SCREEN = False"));
    EXPECT_FALSE(figure()->MoveEnabled);
    EXPECT_TRUE(figure()->AttackEnabled);
}

TEST_F(PlayerManagerFigureTest, MoveAndControlSwitchesStartAndStopTravel) {
    // Both switches must start and stop travel alike. ControlEnabled is checked for
    // EnablePlayerMove alone, so nothing is fixed here about what EnablePlayerControls does to it.
    for (bool viaControls : {false, true}) {
        auto turn = [&](bool on) {
            if (viaControls)
                playerManager->EnablePlayerControls(on);
            else
                playerManager->EnablePlayerMove(on);
        };
        turn(true);
        EXPECT_FLOAT_EQ(player->pathSpeed(), 7.5f);
        EXPECT_TRUE(figure()->MoveEnabled);
        if (!viaControls) {
            EXPECT_TRUE(player->ControlEnabled);
        }
        turn(false);
        EXPECT_EQ(player->pathSpeed(), 0.0f);
        EXPECT_FALSE(figure()->MoveEnabled);
        if (!viaControls) {
            EXPECT_FALSE(player->ControlEnabled);
        }
    }
}

TEST_F(PlayerManagerFigureTest, JoystickSwitchFlipsTouchInputAndKeepsTheSchemeWhenOff) {
    input->EnableInputs = true;  // as the start of play sets it just before
    playerManager->EnablePlayerJoystic(true);
    EXPECT_FALSE(input->EnableInputs);
    EXPECT_EQ(player->controlType(), ControlType::Joystick);
    EXPECT_TRUE(player->joystick->gameObject()->activeSelf());
    playerManager->EnablePlayerJoystic(false);
    EXPECT_TRUE(input->EnableInputs);
    EXPECT_FALSE(player->joystick->gameObject()->activeSelf());
    // Switching the joystick off hides it and gives touch input back, but does not choose another
    // scheme; a caller that wants one has to set it.
    EXPECT_EQ(player->controlType(), ControlType::Joystick);
}

TEST_F(PlayerManagerFigureTest, BossBattleSwitchesTheFollowerCameraAndWalksIn) {
    // The boss area's position is read below, so the test stops here if the level or its area is
    // absent.
    ASSERT_TRUE(core->CurrentLevel);
    ASSERT_TRUE(core->CurrentLevel->bossArea);
    playerManager->EnableBossBattle(true);
    EXPECT_FALSE(player->pathFollowerEnabled());
    EXPECT_EQ(camera->state, CameraState::Boss3D);
    EXPECT_EQ(player->controlType(), ControlType::Circular);
    EXPECT_EQ(player->bossAreaCenter(), core->CurrentLevel->bossArea->transform()->position());
    // Leaving the fight puts the player back on the path with the slide scheme. The camera's state
    // after this is not checked.
    playerManager->EnableBossBattle(false);
    EXPECT_TRUE(player->pathFollowerEnabled());
    EXPECT_EQ(player->controlType(), ControlType::Slide);
}
