#include "game/core/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameData.h"
#include "tests/game/GameFixture.h"

namespace {

// Plays into the game's own mixer, as the loudspeaker and the recording do,
// and notes the clips it started.
class MixerBackend : public AudioBackend {
public:
    using AudioBackend::Play;
    void Play(const AudioClip& clip, Vector3 p, const PlayOptions& o) override {
        if (mixer.Play(clip, p, o)) started.push_back(clip.name);
    }
    void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 p, const PlayOptions& o) override {
        if (mixer.Play(clip, p, o)) started.push_back(clip->name);
    }
    AudioMixer mixer;
    std::vector<std::string> started;
};

AudioClip Clip(const std::string& name) { return AudioClip(name, std::vector<int16_t>(64, 1000), 44100, 1); }

// The world's sounds through a small bank: a trap event with one kind of
// its own and one silenced (volume 0), and three music loops.
class AudioManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        data = Create("GameData")->AddComponent<GameData>();
        auto bank = std::make_shared<SoundBank>();
        for (const char* event : {"TrapSprung", "TrapSprung.SpikesTrap", "TrapSprung.BoxTrap"}) {
            SoundBank::Sound s;
            s.event = event;
            auto def = std::make_shared<SoundDefinition>();
            def->SetClip(Clip(std::string("clip of ") + event));
            s.sound = AssetRef<SoundDefinition>(def);
            s.volume = std::string(event) == "TrapSprung.BoxTrap" ? 0.0f : 0.7f;
            s.pitchVariation = 2.0f;
            s.duck = 0.25f;
            bank->sounds.push_back(s);
        }
        for (const char* event : {"Music", "MusicBoss", "Music.canyon"}) {
            SoundBank::Music m;
            m.event = event;
            auto loop = std::make_shared<MusicDefinition>();
            loop->SetClip(Clip(std::string("loop of ") + event));
            m.music = AssetRef<MusicDefinition>(loop);
            bank->music.push_back(m);
        }
        bank->OnLoaded();
        manager = Create("Audio")->AddComponent<AudioManager>();
        manager->soundBank = AssetRef<SoundBank>(bank);
    }
    GameData* data = nullptr;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, AnEventPlaysItsBankSoundWhereItHappens) {
    AudioManager::Emit("TrapSprung", "SpikesTrap", Vector3(1, 0, 40));
    AudioManager::Emit("TrapSprung", "WallTrap", Vector3(2, 0, 50));  // no entry of its own: the event's
    AudioManager::Emit("TrapSprung", nullptr, Vector3(3, 0, 60));
    AudioManager::Emit("TrapSprung", "BoxTrap", Vector3(4, 0, 70));  // silenced: not played, not missing
    ASSERT_EQ(audio->plays.size(), 3u);
    EXPECT_EQ(audio->plays[0].clip, "clip of TrapSprung.SpikesTrap");
    EXPECT_EQ(audio->plays[0].position, Vector3(1, 0, 40));
    EXPECT_FLOAT_EQ(audio->plays[0].volume, 0.7f);
    EXPECT_EQ(audio->plays[1].clip, "clip of TrapSprung");
    EXPECT_EQ(audio->plays[2].clip, "clip of TrapSprung");
    EXPECT_TRUE(log->lines.empty());
}

// An event the bank does not know is said once, not at every hit.
TEST_F(AudioManagerTest, AnEventWithoutASoundIsLoggedOnce) {
    for (int i = 0; i < 3; ++i) AudioManager::Emit("ChestHit", Vector3());
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"No sound for the event ChestHit"}));
}

// The stored switch is read at every event and every frame: off, no
// event sounds and the music stops; on again, the music comes back.
TEST_F(AudioManagerTest, EventsAndMusicFollowTheSoundSwitch) {
    StepFrames(1);
    EXPECT_EQ(audio->music, "loop of Music");
    data->SetSound(false);
    AudioManager::Emit("TrapSprung", Vector3());
    StepFrames(1);
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_EQ(audio->music, "");
    AudioManager::SetMusic("MusicBoss");
    StepFrames(1);
    EXPECT_EQ(audio->music, "");
    data->SetSound(true);
    StepFrames(1);
    EXPECT_EQ(audio->music, "loop of MusicBoss");
}

// A level's theme picks its loop by its first word; a theme the bank has
// no loop for plays the game's.
TEST_F(AudioManagerTest, ALevelsThemeChoosesItsMusic) {
    struct Case {
        const char* theme;
        const char* loop;
    };
    for (const Case& c : {Case{"canyon dusk", "loop of Music.canyon"}, Case{"canyon", "loop of Music.canyon"},
                          Case{"snow", "loop of Music"}, Case{"", "loop of Music"}}) {
        AudioManager::SetMusic("MusicBoss");
        StepFrames(1);
        AudioManager::SetLevelMusic(c.theme);
        StepFrames(1);
        EXPECT_EQ(audio->music, c.loop) << c.theme;
    }
}

// Without a sound device nothing is looked up and nothing is logged.
TEST_F(AudioManagerTest, WithoutABackendEventsAreSilentAndFree) {
    Audio::SetBackend(nullptr);
    audio = nullptr;
    AudioManager::Emit("ChestHit", Vector3());
    AudioManager::Emit("TrapSprung", "SpikesTrap", Vector3());
    EXPECT_TRUE(log->lines.empty());
}

// The boss falls to an arrow: the hit, its death, the kill's coins and money
// and the boss's big coin burst start in one frame through the game's bank,
// and each is heard (two events sharing a clip would lose one to the copy
// limit: the big burst did, to the kill's coins).
TEST_F(AudioManagerTest, TheBossFallingIsHeardWhole) {
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    manager->soundBank = Resources::LoadAsset<SoundBank>("Data/Audio/SoundBank");
    ASSERT_TRUE(manager->soundBank);
    auto owned = std::make_unique<MixerBackend>();
    MixerBackend* mix = owned.get();
    Audio::SetBackend(std::move(owned));
    const Vector3 boss(0, 0, 24);
    AudioManager::Emit("ArrowHit", boss);
    AudioManager::Emit("Death", "Boss", boss);
    AudioManager::Emit("CoinBurst", boss);
    AudioManager::Emit("MoneyCounted", Vector3());
    AudioManager::Emit("CoinBurst", "Big", boss);
    EXPECT_EQ(mix->mixer.droppedCount(), 0);
    EXPECT_EQ(mix->started, (std::vector<std::string>{"Sounds/ArrowHit", "Sounds/BossDeath", "Sounds/CoinBurst",
                                                      "Sounds/MoneyCounted", "Sounds/CoinBurstBig"}));
    EXPECT_TRUE(log->lines.empty());
}
