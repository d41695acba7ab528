/*
 * Fires the haptic and sound cues one by one and reads back what reached the fixture's recording
 * haptics and audio. Haptic cues are static calls, while the sound cues belong to an AudioManager
 * that holds the clips. Both obey switches stored in GameData, which is why the fixture creates
 * one before any cue is fired.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/GameData.h"
#include "game/core/HapticManager.h"
#include "tests/game/GameFixture.h"

namespace {
class CuesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        data = Create("GameData")->AddComponent<GameData>();
    }
    GameData* data = nullptr;
};

// A sound whose clip is a few samples named name.
AssetRef<SoundDefinition> Sound(const std::string& name) {
    // The name is what the recorded plays report, so it tells the clips apart; the 64 samples last
    // about 1.5 ms.
    auto def = std::make_shared<SoundDefinition>();
    def->SetClip(AudioClip(name, std::vector<int16_t>(64, 1000), 44100, 1));
    return AssetRef<SoundDefinition>(def);
}
}  // namespace

TEST_F(CuesTest, HapticCuesMapToTheirPresets) {
    struct Case {
        void (*cue)();
        HapticPreset preset;
    };
    const Case cases[] = {
        {&HapticManager::HapticSuperLight, HapticPreset::Selection},
        {&HapticManager::HapticLight, HapticPreset::LightImpact},
        {&HapticManager::HapticMedium, HapticPreset::MediumImpact},
        {&HapticManager::HapticHeavy, HapticPreset::HeavyImpact},
        {&HapticManager::HapticLevelPassed, HapticPreset::Success},
        {&HapticManager::HapticGameOver, HapticPreset::Failure},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so exactly one request must come from the cue under test.
        haptics->requests.clear();
        c.cue();
        ASSERT_EQ(haptics->requests.size(), 1u);
        EXPECT_EQ(haptics->requests[0].preset, c.preset);
        EXPECT_FALSE(haptics->requests[0].defaultToRegularVibrate);
        EXPECT_FALSE(haptics->requests[0].allowRumble);
    }
}

TEST_F(CuesTest, VibrationSwitchedOffSilencesEveryHapticCue) {
    // A muted cue must send no request at all.
    data->SetVibration(false);
    HapticManager::HapticLight();
    HapticManager::HapticMedium();
    HapticManager::HapticGameOver();
    EXPECT_TRUE(haptics->requests.empty());
}

TEST_F(CuesTest, SoundCuesPlayAtTheListenerWithTheirVolumes) {
    GameObject* listener = Create("Camera");
    listener->AddComponent<AudioListener>();
    listener->transform()->SetPosition({1, 2, 3});
    GameObject* go = Create("Audio");
    // The object stays off until its clips are assigned, so the manager never becomes active half
    // set up.
    go->SetActive(false);
    auto* am = go->AddComponent<AudioManager>();
    am->tap = Sound("tap");
    am->gameOver = Sound("over");
    am->levelPassed = Sound("passed");
    am->fireworks = {Sound("fw1"), Sound("fw2")};
    go->SetActive(true);

    am->Tap();
    am->GameOver();
    am->LevelPassed();
    // Each call picks one of the two clips at random. With even odds, 20 draws miss one of them
    // about twice in a million runs.
    for (int i = 0; i < 20; ++i) am->Fireworks();
    ASSERT_EQ(audio->plays.size(), 23u);
    EXPECT_EQ(audio->plays[0].clip, "tap");
    EXPECT_FLOAT_EQ(audio->plays[0].volume, 2.0f);
    EXPECT_EQ(audio->plays[1].clip, "over");
    EXPECT_FLOAT_EQ(audio->plays[1].volume, 2.0f);
    EXPECT_EQ(audio->plays[2].clip, "passed");
    EXPECT_FLOAT_EQ(audio->plays[2].volume, 1.2f);
    EXPECT_EQ(audio->plays[0].position, Vector3(1, 2, 3));
    int first = 0, second = 0;
    // The first three plays are the tap, game over and level passed cues; the fireworks follow
    // from index 3.
    for (size_t i = 3; i < audio->plays.size(); ++i) {
        EXPECT_FLOAT_EQ(audio->plays[i].volume, 1.5f);
        (audio->plays[i].clip == "fw1" ? first : second)++;
    }
    EXPECT_GT(first, 0);  // both clips are drawn
    EXPECT_GT(second, 0);

    // the switch is read at every cue: off silences each of them, on again plays
    data->SetSound(false);
    for (void (AudioManager::*cue)() : {&AudioManager::Tap, &AudioManager::GameOver, &AudioManager::LevelPassed,
                                         &AudioManager::Fireworks})
        (am->*cue)();
    // The record is not cleared, so silence shows as a count still at 3 + 20 = 23, and the next
    // audible cue makes it 24.
    EXPECT_EQ(audio->plays.size(), 23u);
    data->SetSound(true);
    am->GameOver();
    EXPECT_EQ(audio->plays.size(), 24u);
}

TEST_F(CuesTest, FireworksWithoutClipsPlaysNothing) {
    // No clips are assigned here, so the random pick has an empty list to deal with and must
    // simply play nothing.
    auto* am = Create("Audio")->AddComponent<AudioManager>();
    am->Fireworks();
    EXPECT_TRUE(audio->plays.empty());
}
