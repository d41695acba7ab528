/*
 * Plays the level flow of GameCore in a built scene: boot, start, win, lose, pause, boss battle,
 * and the loading and replacing of levels. A test that needs stored progress writes the record
 * before BuildScene, because boot reads it; the level itself is loaded in the first stepped frame.
 * The test then calls GameCore and reads the outcome from the screens, player, camera, saved file
 * and recorded analytics and haptics. Delayed effects, such as the level swap behind the cover,
 * are reached by stepping game time.
 */
#include "game/core/GameCore.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "game/core/LevelController.h"
#include "game/player/PlayerCharacter.h"
#include "tests/game/core/FlowScene.h"

namespace {
class GameCoreTest : public FlowFixture {};

// Renders the app_event calls as "name level attempt", for example "round_start 5 11", in recorded
// order, so that a test can compare the whole list and notice an extra or misplaced event. Other
// calls recorded under "social" are skipped.
std::vector<std::string> AppEvents(const RecordingAnalyticsSink& sink) {
    std::vector<std::string> out;
    for (auto& r : sink.Of("social"))
        if (r.call == "app_event")
            out.push_back(r.Text("name") + " " + std::to_string(r.Int("param.level")) + " " +
                          std::to_string(r.Int("param.attempt")));
    return out;
}
}  // namespace

TEST(GameCoreTemplateNumber, FollowsTheStoredLevelRoundTwentyTwo) {
    struct Case {
        int level, templateNumber;
    };
    // The values follow the remainder of the level by 22, with 0 turned into 1. So 22 and 23 both
    // give template 1, 43 gives 21 and 44 gives 1 again. A C++ remainder keeps the sign of the
    // level, which is why -1 and -23 give -1, while -22 leaves 0 and gives 1.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {21, 21}, {22, 1}, {23, 1}, {24, 2}, {43, 21}, {44, 1}, {-1, -1},
                          {-22, 1}, {-23, -1}};
    for (const Case& c : cases) EXPECT_EQ(GameCore::TemplateNumber(c.level), c.templateNumber) << c.level;
}

TEST_F(GameCoreTest, BootSetsFrameRateAndShowsTheStartScreenUnderTheCover) {
    // Both settings start at values other than the expected ones, so that the checks prove boot
    // has set them.
    Application::targetFrameRate = -1;
    QualitySettings::vSyncCount = 1;
    BuildScene();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(QualitySettings::vSyncCount, -1);
    EXPECT_EQ(core->GameUI.Get(), ui);
    EXPECT_EQ(core->GameData.Get(), data);
    StepFrames(1);
    EXPECT_TRUE(Visible(ui->_startScreen.Get()));
    EXPECT_TRUE(Visible(ui->_moneyScreen.Get()));
    EXPECT_FALSE(Visible(ui->_gameScreen.Get()));
    EXPECT_FALSE(camera->Follow);
    EXPECT_TRUE(input->controllerActive());
    EXPECT_EQ(ProgressFill(), Vector2(-590, 0));  // progress 0
}

TEST_F(GameCoreTest, StartCountsAttemptsAndWinCarriesThePlayedLevel) {
    WriteUserDataFile(R"({"level":5,"attempt":10})");
    BuildScene();
    StepFrames(1);

    core->StartLevel();
    EXPECT_EQ(data->Attempt(), 11);
    // The new count must already be in the file when the level starts, not only after it ends.
    EXPECT_NE(ReadUserDataFile().find(R"("attempt":11)"), std::string::npos);
    EXPECT_TRUE(Visible(ui->_gameScreen.Get()));
    EXPECT_TRUE(Visible(ui->_moneyScreen.Get()));
    // The joystick takes over steering: touch input ends up off, the stick shown.
    EXPECT_FALSE(input->EnableInputs);
    EXPECT_EQ(player->controlType(), ControlType::Joystick);
    EXPECT_TRUE(player->joystick->gameObject()->activeSelf());
    EXPECT_TRUE(player->ControlEnabled);
    EXPECT_FLOAT_EQ(player->pathSpeed(), 7.5f);

    // The stored 10 becomes 11 with the first start and 12 with this one.
    core->StartLevel();  // a second start in one life of the record counts again
    core->LevelWin();
    EXPECT_EQ(data->Level(), 6);
    EXPECT_EQ(data->Attempt(), 12);  // a win does not reset it
    EXPECT_NE(ReadUserDataFile().find(R"("level":6)"), std::string::npos);
    // The win has already moved the stored level to 6, yet round_end must name level 5, the one
    // that was played.
    EXPECT_EQ(AppEvents(*analytics),
              (std::vector<std::string>{"round_start 5 11", "round_start 5 12", "round_end 5 12"}));
    EXPECT_TRUE(Visible(ui->_winScreen.Get()));
    EXPECT_FALSE(Visible(ui->_moneyScreen.Get()));
    EXPECT_FALSE(input->EnableInputs);
    EXPECT_FALSE(player->joystick->gameObject()->activeSelf());
    EXPECT_FALSE(player->ControlEnabled);
    EXPECT_EQ(player->pathSpeed(), 0.0f);
    // Two starts and a win leave a single request, so starting a level must not vibrate.
    ASSERT_EQ(haptics->requests.size(), 1u);
    EXPECT_EQ(haptics->requests[0].preset, HapticPreset::MediumImpact);
}

TEST_F(GameCoreTest, LoseSendsFailEventAndChangesNothingStored) {
    WriteUserDataFile(R"({"level":21,"attempt":6})");
    BuildScene();
    StepFrames(1);
    core->StartLevel();
    int writes = 0;
    // Counting begins after StartLevel, which saves the attempt itself; the zero below is then
    // about LevelLose alone.
    CountWrites(writes);
    core->LevelLose();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(data->Level(), 21);
    EXPECT_EQ(AppEvents(*analytics), (std::vector<std::string>{"round_start 21 7", "round_fail 21 7"}));
    EXPECT_TRUE(Visible(ui->_loseScreen.Get()));
    EXPECT_FALSE(Visible(ui->_gameScreen.Get()));
    EXPECT_FALSE(input->EnableInputs);
}

TEST_F(GameCoreTest, VibrationOffMeansAWinWithoutVibration) {
    WriteUserDataFile(R"({"vibration":false})");
    BuildScene();
    StepFrames(1);
    core->StartLevel();
    core->LevelWin();
    // Pressing next asks for a vibration of its own, so it is called here as well to show that the
    // setting covers both.
    core->NextLevel();
    EXPECT_TRUE(haptics->requests.empty());
}

TEST_F(GameCoreTest, PauseStopsTravelAndResumeTakesTheCameraSpeed) {
    BuildScene();
    StepFrames(1);
    // Resuming does not bring back the speed from before the pause: it was 0 here, and the player
    // still moves at 9.25 afterwards. The camera speed is changed during the pause to show that it
    // is read on resume.
    player->SetPathSpeed(0.0f);  // standing still before the pause
    core->Pause(true);
    EXPECT_EQ(player->pathSpeed(), 0.0f);
    settings->cameraParameters.moveSpeed = 9.25f;
    core->Pause(false);
    EXPECT_FLOAT_EQ(player->pathSpeed(), 9.25f);
}

TEST_F(GameCoreTest, BossBattleTargetsThePlayerOneSecondLater) {
    BuildScene();
    StepFrames(1);
    // The player's character must exist before the battle, since it is what the enemies are given
    // as their target.
    player->SpawnCharacter();
    Character* boss = Create("Boss")->AddComponent<Character>();
    boss->isBoss = true;
    Character* creep = Create("Creep")->AddComponent<Character>();
    enemies->Add(boss);
    enemies->Add(creep);

    core->LevelBoss();
    EXPECT_FALSE(player->pathFollowerEnabled());
    EXPECT_EQ(camera->state, CameraState::Boss3D);
    ASSERT_EQ(haptics->requests.size(), 1u);
    // No target yet at 0.9 s; the next step reaches 1.05 s, just past the one-second delay. The
    // ordinary enemy gets the target too, not just the boss.
    StepSeconds(0.9f);
    EXPECT_FALSE(boss->Target);
    StepSeconds(0.15f);
    EXPECT_EQ(boss->Target.Get(), player->character.Get());
    EXPECT_EQ(creep->Target.Get(), player->character.Get());
}

TEST_F(GameCoreTest, StoredLevelPicksTheTemplateAndTemplateOneHidesItsTutorialFromLevelTwo) {
    struct Case {
        int stored;
        const char* level;
        bool tutorialShown;
        int storedAfter;
    };
    // The tutorial is hidden when template 1 comes up at a stored level of 2 or more, so 22, 23
    // and 44 hide it. Level 43 keeps it because it uses template 21, and 0 and 1 keep it because
    // the level is below 2.
    const Case cases[] = {
        {0, "Level_1", true, 0},    {1, "Level_1", true, 1},    {21, "Level_21", true, 21},
        {22, "Level_1", false, 22}, {23, "Level_1", false, 23}, {43, "Level_21", true, 43},
        {44, "Level_1", false, 44}, {-1, "Level_1", true, 1},  // no template -1: back to level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case gets a new scene, so that boot reads the new record and LevelCount does not
        // see the level of the case before.
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        WriteUserDataFile("{\"level\":" + std::to_string(c.stored) + "}");
        BuildScene();
        StepFrames(1);
        ASSERT_NE(LevelObject(), nullptr);
        EXPECT_EQ(LevelObject()->name, c.level);
        EXPECT_EQ(TutorialShown(), c.tutorialShown);
        EXPECT_EQ(data->Level(), c.storedAfter);
        // The label shows the stored level, not the template: stored 43 plays Level_21 under
        // "LEVEL 43".
        EXPECT_EQ(LevelText(), "LEVEL " + std::to_string(c.storedAfter));
        EXPECT_EQ(LevelCount(), 1u);
        // The archer was spawned by the level's set-up.
        EXPECT_TRUE(player->character);
    }
}

TEST_F(GameCoreTest, MissingTemplateFallsBackToLevelOneAndSavesIt) {
    WriteUserDataFile(R"({"level":4})");
    BuildScene();
    StepFrames(1);
    ASSERT_NE(LevelObject(), nullptr);
    EXPECT_EQ(LevelObject()->name, "Level_1");
    EXPECT_EQ(data->Level(), 1);
    // The comma closes the number, so that a level such as 10 would not match.
    EXPECT_NE(ReadUserDataFile().find(R"("level":1,)"), std::string::npos);
    EXPECT_TRUE(TutorialShown());
    // one line says why the player is back at level 1
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(),
                         "LoadLevel() - Level at Levels/Level_4 - Not found! Back to level 1 (the stored level was 4)"),
              1);
}

TEST_F(GameCoreTest, BothTemplatesMissingLogsAndStaysOnTheCoveredStartScreen) {
    TempDir emptyAssets;
    // Set before the first frame, in which the level is looked up; with an empty folder the
    // fallback to level 1 fails too.
    Resources::SetAssetsDir(emptyAssets.path());
    WriteUserDataFile(R"({"level":4})");
    BuildScene();
    StepFrames(3);
    EXPECT_TRUE(log->Contains("LoadLevel() - Error! Level at Levels/Level_1 - Not found!"));
    EXPECT_EQ(core->CurrentLevel.Get(), nullptr);
    EXPECT_TRUE(Visible(ui->_startScreen.Get()));
    // No level was loaded, so nothing lifts the cover. The stored level has still gone back to 1.
    EXPECT_EQ(ui->_transitionScreen->alpha(), 1.0f);
    EXPECT_EQ(data->Level(), 1);
}

TEST_F(GameCoreTest, DebugSwitchLoadsTheNamedTemplateWithTheComputedTutorialRule) {
    WriteUserDataFile(R"({"level":22})");
    BuildScene();
    // The switch can be set after BuildScene because the level is not loaded until the frame
    // stepped below.
    core->isLevelDebug = true;
    core->DebugLevelNumber = 5;
    StepFrames(1);
    ASSERT_NE(LevelObject(), nullptr);
    EXPECT_EQ(LevelObject()->name, "Level_5");
    EXPECT_FALSE(TutorialShown());  // the computed number is 1 and the level is 22
    EXPECT_EQ(LevelText(), "LEVEL 22");
}

TEST_F(GameCoreTest, LoadedLevelRevealsTheOverlayAfterThreeTenths) {
    BuildScene();
    StepFrames(1);
    EXPECT_EQ(ui->_transitionScreen->alpha(), 1.0f);
    // The cover is still full at 0.25 s, must be well into its fade at 0.85 s and gone at 1.85 s.
    StepSeconds(0.25f);
    EXPECT_EQ(ui->_transitionScreen->alpha(), 1.0f);
    StepSeconds(0.6f);
    EXPECT_LT(ui->_transitionScreen->alpha(), 0.6f);
    StepSeconds(1.0f);
    EXPECT_EQ(ui->_transitionScreen->alpha(), 0.0f);
}

TEST_F(GameCoreTest, WinThenNextLevelReplacesTheLevelBehindTheCover) {
    BuildScene();
    StepFrames(1);
    GameObject* first = LevelObject();
    core->StartLevel();
    // Moved away from 1 so that the check after the swap shows the upgrade does not carry over
    // into the next level.
    settings->playerParameters.projectileForwardLevel = 4;  // a gate during the level
    core->LevelWin();
    core->NextLevel();
    EXPECT_EQ(ui->_transitionScreen->alpha(), 0.0f);  // covering starts transparent
    EXPECT_FALSE(camera->Follow);
    // The old level must still stand at 0.25 s, while the cover closes, and be replaced by 0.35 s.
    StepSeconds(0.25f);
    EXPECT_EQ(LevelObject(), first);
    StepSeconds(0.1f);
    ASSERT_NE(LevelObject(), nullptr);
    EXPECT_NE(LevelObject(), first);
    EXPECT_EQ(LevelObject()->name, "Level_2");
    EXPECT_EQ(LevelCount(), 1u);
    EXPECT_EQ(settings->playerParameters.projectileForwardLevel, 1);
    EXPECT_TRUE(Visible(ui->_startScreen.Get()));
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_TRUE(player->character);
}

TEST_F(GameCoreTest, DoubleNextLevelPressReplacesTheLevelOnceAfterTheSecondPress) {
    BuildScene();
    StepFrames(1);
    core->StartLevel();
    core->LevelWin();
    // The win has already asked for a vibration; clearing it leaves only those of the two presses.
    haptics->requests.clear();
    GameObject* first = LevelObject();
    int loads = 0;
    core->NextLevel();
    // The second press comes before the first one's 0.3 s have passed. It must restart the wait: a
    // wait still running from the first press would load after 0.1 s, about 6 frames into the
    // loop, and fail the check for 18.
    StepSeconds(0.2f);
    core->NextLevel();
    // Sixty frames are about one second, long enough for a second, unwanted load to show up in the
    // count.
    for (int i = 0; i < 60; ++i) {
        GameObject* before = LevelObject();
        StepFrames(1);
        if (LevelObject() != before) {
            ++loads;
            // 0.3 s after the second press, not after the first
            EXPECT_GE(i + 1, 18);
        }
    }
    EXPECT_EQ(loads, 1);
    EXPECT_NE(LevelObject(), first);
    EXPECT_EQ(LevelCount(), 1u);
    ASSERT_EQ(haptics->requests.size(), 2u);
    EXPECT_EQ(haptics->requests[0].preset, HapticPreset::LightImpact);
    EXPECT_EQ(haptics->requests[1].preset, HapticPreset::LightImpact);
}

TEST_F(GameCoreTest, LoseThenRestartReplaysTheSameLevelNumber) {
    WriteUserDataFile(R"({"level":2})");
    BuildScene();
    StepFrames(1);
    core->StartLevel();
    core->LevelLose();
    core->RestartLevel();
    StepSeconds(0.35f);
    ASSERT_NE(LevelObject(), nullptr);
    EXPECT_EQ(LevelObject()->name, "Level_2");
    EXPECT_EQ(data->Level(), 2);
    core->StartLevel();
    // The record has no attempt key, so counting starts at 0; the start before the loss and the
    // one after the restart make 2.
    EXPECT_EQ(data->Attempt(), 2);
}
