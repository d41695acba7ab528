// The player's settings panel and the sideways-phone message of the main
// scene, driven through the pointer and the screen's shape.
#include "game/ui/UI_SettingsScreen.h"

#include "engine/core/Time.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/HapticManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_OrientationScreen.h"
#include "tests/game/MainSceneFixture.h"

namespace {

class SettingsScreenTest : public MainSceneFixture {
protected:
    void Boot() {
        BootMainScene();
        ui = GameUI::Instance();
        ASSERT_NE(ui, nullptr);
        panel = ui->gameObject()->GetComponentInChildren<UI_SettingsScreen>(true);
        orientation = ui->gameObject()->GetComponentInChildren<UI_OrientationScreen>(true);
        ASSERT_TRUE(panel && orientation);
        controller = PlayerManager::Instance()->PlayerController.Get();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        Screen::width = 390;
        Screen::height = 844;
        MainSceneFixture::TearDown();
    }
    void Tap(const char* path) { TapOn(panel->transform(), path); }
    /// Starts the level with a tap in the middle of the start screen and lets the archer run.
    void StartRunning() {
        TapAt(195, 420);
        StepSeconds(0.5f);
        ASSERT_GT(controller->pathSpeed(), 0.0f);
    }
    float ArcherZ() const { return controller->transform()->position().z; }

    GameUI* ui = nullptr;
    UI_SettingsScreen* panel = nullptr;
    UI_OrientationScreen* orientation = nullptr;
    PlayerController* controller = nullptr;
};

constexpr const char* kSound = "Window/Card/SoundRow/soundToggle";
constexpr const char* kVibration = "Window/Card/VibrationRow/vibrationToggle";

TEST_F(SettingsScreenTest, TheGearOpensTheSwitchesOverTheStoppedGameAndOkGoesOn) {
    Boot();
    StartRunning();
    Tap("OpenButton");
    EXPECT_TRUE(panel->window->activeInHierarchy());
    EXPECT_FALSE(panel->openButton->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    const float z = ArcherZ();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ArcherZ(), z);
    // the switches show what is stored
    EXPECT_TRUE(panel->soundToggle->isOn());
    EXPECT_TRUE(panel->vibrationToggle->isOn());
    Tap("Window/Card/CloseButton");
    EXPECT_FALSE(panel->window->activeInHierarchy());
    EXPECT_TRUE(panel->openButton->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    StepSeconds(0.5f);
    EXPECT_GT(ArcherZ(), z + 1.0f);
}

TEST_F(SettingsScreenTest, SwitchesAreStoredAtOnceAndTheNextCueObeysThem) {
    Boot();
    StepFrames(1);
    const std::string music = audio->music;
    ASSERT_FALSE(music.empty()) << "the music plays from the start";
    Tap("OpenButton");
    Tap(kSound);
    Tap(kVibration);
    GameData* data = GameData::Instance();
    EXPECT_FALSE(data->Sound());
    EXPECT_FALSE(data->Vibration());
    const std::string stored = ReadUserDataFile();
    EXPECT_NE(stored.find("\"sound\":false"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"vibration\":false"), std::string::npos) << stored;
    haptics->requests.clear();
    HapticManager::HapticMedium();
    EXPECT_TRUE(haptics->requests.empty());
    // the panel's own taps are cues too: with the sound off they are silent,
    // and the music stops with the next frame, the game still held
    audio->plays.clear();
    Tap(kVibration);
    StepFrames(1);
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_TRUE(audio->music.empty());
    HapticManager::HapticMedium();
    EXPECT_EQ(haptics->requests.size(), 1u);
    EXPECT_TRUE(data->Vibration());
    EXPECT_FALSE(data->Sound());
    Tap(kSound);
    Tap("Window/Card/CloseButton");
    StepFrames(1);
    EXPECT_FALSE(audio->plays.empty());
    EXPECT_EQ(audio->music, music);
}

TEST_F(SettingsScreenTest, StoredSwitchesShowWhenThePanelOpens) {
    Boot();
    GameData::Instance()->SetSound(false);
    Tap("OpenButton");
    EXPECT_FALSE(panel->soundToggle->isOn());
    EXPECT_TRUE(panel->vibrationToggle->isOn());
    // showing the stored state is not a change: nothing is written back
    EXPECT_FALSE(GameData::Instance()->Sound());
}

TEST_F(SettingsScreenTest, SidewaysScreenShowsTheMessageOverTheStoppedGameAndUprightGoesOn) {
    Boot();
    StartRunning();
    Screen::width = 844;
    Screen::height = 390;
    StepFrames(1);
    EXPECT_TRUE(orientation->message->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    const float z = ArcherZ();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ArcherZ(), z);
    Screen::width = 390;
    Screen::height = 844;
    StepFrames(1);
    EXPECT_FALSE(orientation->message->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    StepSeconds(0.5f);
    EXPECT_GT(ArcherZ(), z + 1.0f);
}

// The settings panel and the sideways phone each hold the game; it goes on
// only when both have let go, in whichever order they do.
TEST_F(SettingsScreenTest, PanelAndSidewaysPhoneHoldTheGameTogether) {
    Boot();
    StartRunning();
    Tap("OpenButton");
    Screen::width = 844;
    Screen::height = 390;
    StepFrames(1);
    Screen::width = 390;
    Screen::height = 844;
    StepFrames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f) << "the panel is still open";
    Tap("Window/Card/CloseButton");
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
