#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AutoplayBot.h"
#include "app/Boot.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/app/AppSession.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClip ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AudioClip::FromWavBytes(path, bytes.data(), bytes.size());
}

// Loudest sample of the stereo file in [from, from + frames).
float Peak(const AudioClip& wav, size_t from, size_t frames) {
    int peak = 0;
    for (size_t i = 2 * from; i < std::min(wav.samples.size(), 2 * (from + frames)); ++i)
        peak = std::max(peak, std::abs(int(wav.samples[i])));
    return peak / 32767.0f;
}

// Hands every sound to the file and notes the sample at which it began;
// keeps the music out, so that only the sounds are heard.
class NotingBackend : public AudioBackend {
public:
    explicit NotingBackend(std::unique_ptr<WavAudioBackend> wav) : _wav(std::move(wav)) {}
    void Play(const AudioClip& clip, Vector3 p, const PlayOptions& o) override {
        if (_wav->mixer().Play(clip, p, o)) starts.push_back({clip.name, _wav->framesWritten()});
    }
    void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 p, const PlayOptions& o) override {
        if (_wav->mixer().Play(clip, p, o)) starts.push_back({clip->name, _wav->framesWritten()});
    }
    void PlayMusic(const std::shared_ptr<const MusicScore>&, float) override {}
    void SetListener(Vector3 p, Vector3 f, Vector3 u) override { _wav->SetListener(p, f, u); }
    void EndFrame(float s) override { _wav->EndFrame(s); }
    struct Start {
        std::string clip;
        uint64_t frame;
    };
    std::vector<Start> starts;

private:
    std::unique_ptr<WavAudioBackend> _wav;
};

class AudioWavTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<AppSession>(dir.path(), 1);
        log = session->log;
    }
    void TearDown() override { session.reset(); }
    void SwitchSoundOff() {
        FileSystem::CreateDirectories(dir / "data");
        FileSystem::ReplaceAllText(dir / "data/USER_DATA.json",
                                   R"({"dataVersion":1,"level":1,"questionIndex":0,"questionIndexObstacle":0,"zone":1,)"
                                   R"("bestScore":0,"attempt":0,"money":0,"sound":false,"vibration":true,"countShown":1,)"
                                   R"("playerStartLevel":1})");
    }
    /// `fletchway --headless --autoplay --frames N --audio-wav FILE`; returns the file read back.
    AudioClip RunWithWav(int frames, bool autoplay = true) {
        std::vector<std::string> args = {"fletchway", "--headless", "--frames", std::to_string(frames), "--seed", "1",
                                         "--data-dir", dir.path(), "--audio-wav", dir / "run.wav"};
        if (autoplay) args.push_back("--autoplay");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        AppOptions options;
        EXPECT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options), -1);
        EXPECT_EQ(RunHeadless(options), 0);
        EXPECT_EQ(Audio::backend(), nullptr);  // taken out again at the end of the run
        return ReadWav(dir / "run.wav");
    }
    TempDir dir;
    std::unique_ptr<AppSession> session;
    std::shared_ptr<MemoryLogSink> log;
};

}  // namespace

// The bot plays level 1 to its win, without the music: the file is silent
// before the first sound, then sounds at the frames of the archer's shots, the
// arrows' hits and the win screen's cues.
TEST_F(AudioWavTest, ABotsLevelIsHeardAtItsShotsHitsAndWin) {
    auto noting = std::make_unique<NotingBackend>(WavAudioBackend::Open(dir / "level.wav"));
    NotingBackend* sounds = noting.get();
    Audio::SetBackend(std::move(noting));
    {
        Scene scene(Scene::Kind::Live);
        ASSERT_TRUE(BootMainScene(scene));
        AutoplayBot bot;
        for (int frame = 0; frame < 2400; ++frame) {
            bot.BeforeFrame(scene);
            scene.Step(kFrame);
            Camera::SyncAudioListener();
            Audio::EndFrame(kFrame);
            if (std::any_of(sounds->starts.begin(), sounds->starts.end(),
                            [](const auto& s) { return s.clip == "Sounds/LevelPassed"; }) &&
                frame % 60 == 0)
                break;
        }
    }
    std::map<std::string, std::vector<uint64_t>> at;
    for (const auto& s : sounds->starts) at[s.clip].push_back(s.frame);
    ASSERT_FALSE(sounds->starts.empty());
    const uint64_t first = sounds->starts.front().frame;
    Audio::SetBackend(nullptr);  // completes the file
    AudioClip wav = ReadWav(dir / "level.wav");
    ASSERT_FALSE(wav.empty());
    EXPECT_EQ(Peak(wav, 0, first), 0.0f);
    for (const char* clip : {"Sounds/BowShot", "Sounds/ArrowHit", "Sounds/Tap", "Sounds/LevelPassed"}) {
        ASSERT_FALSE(at[clip].empty()) << clip << " never played";
        for (uint64_t start : at[clip]) EXPECT_GT(Peak(wav, start, 2205), 0.02f) << clip << " at sample " << start;
    }
    EXPECT_FALSE(at["Sounds/Firework1"].empty() && at["Sounds/Firework2"].empty() && at["Sounds/Firework3"].empty());
}

// With the stored switch off, the same run writes a file as long as the
// run, every sample of it silent: no cue, no event, no music.
TEST_F(AudioWavTest, WithSoundSwitchedOffTheFileIsSilent) {
    SwitchSoundOff();
    AudioClip wav = RunWithWav(1500);
    EXPECT_EQ(wav.samples.size(), 2u * 1500 * 735);
    EXPECT_EQ(Peak(wav, 0, 1500 * 735), 0.0f);
}

// Without --autoplay the start screen plays its music, recorded the same
// every time; without
// --audio-wav a headless run installs no sound at all.
TEST_F(AudioWavTest, AnIdleRunRecordsTheMusicAndAPlainOneStaysSilent) {
    AudioClip wav = RunWithWav(120, false);
    EXPECT_EQ(wav.samples.size(), 2u * 120 * 735);
    EXPECT_GT(Peak(wav, 44100, 44100), 0.05f);
    // the music is sequenced as it plays, the same frame for frame in every run
    EXPECT_TRUE(RunWithWav(120, false).samples == wav.samples);

    std::vector<std::string> args = {"fletchway", "--headless", "--frames", "10", "--data-dir", dir.path()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppOptions options;
    ASSERT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options), -1);
    EXPECT_EQ(RunHeadless(options), 0);
    EXPECT_EQ(Audio::backend(), nullptr);
}
