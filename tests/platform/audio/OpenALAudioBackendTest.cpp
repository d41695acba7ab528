#include "platform/audio/OpenALAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/SceneFixture.h"

namespace {

PlayOptions At(float volume) {
    PlayOptions o;
    o.volume = volume;
    return o;
}

class OpenALAudioBackendTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // the silent driver: a working device on machines without sound
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};

TEST_F(OpenALAudioBackendTest, NullDevicePlaysClipsWithoutErrors) {
    auto backend = OpenALAudioBackend::Create();
    ASSERT_NE(backend, nullptr);
    AudioClip mono = AudioSynth::Tone("mono", 440.0f, 0.2f);
    AudioClip stereo("stereo", std::vector<int16_t>(2000, 100), 22050, 2);
    backend->SetListener(Vector3(0, 1, -5), Vector3::forward(), Vector3::up());
    backend->Play(mono, Vector3(1, 0, 0), At(1.0f));
    backend->Play(stereo, Vector3(0, 0, 3), At(2.0f));  // twice the clip's level
    backend->Play(mono, Vector3(-1, 0, 0), At(0.5f));   // the same clip again shares the mixer's copy
    EXPECT_EQ(backend->playCount(), 3);
    EXPECT_TRUE(log->lines.empty());
}

// The device plays the mix block by block: frames keep the stream fed as
// the device uses it up, so a long run never runs dry or piles up.
TEST_F(OpenALAudioBackendTest, FramesKeepTheStreamFedAsTheDeviceUsesIt) {
    auto backend = OpenALAudioBackend::Create();
    ASSERT_NE(backend, nullptr);
    const int start = backend->blocksQueued();
    EXPECT_GT(start, 0);
    AudioClip tone = AudioSynth::Tone("tone", 330.0f, 0.5f);
    backend->Play(tone, Vector3(), At(1.0f));
    for (int i = 0; i < 200 && backend->blocksQueued() < start + 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        backend->EndFrame(0.02f);
    }
    EXPECT_GE(backend->blocksQueued(), start + 3);
    EXPECT_TRUE(log->lines.empty());
}

// Without a sound card the ALSA driver fails to open, and ALSA and OpenAL
// print their own lines on the way; none reaches the terminal, one log line
// says sound is off. (Each test runs in its own process under ctest, so the
// driver chosen here is the one OpenAL starts with.)
TEST(OpenALAudioBackendChatter, ADeviceThatFailsToOpenSaysSoInOneLineOnly) {
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    unsetenv("ALSOFT_LOGLEVEL");
    auto log = std::make_shared<MemoryLogSink>();
    Debug::SetConsoleEnabled(false);
    Debug::AddSink(log);
    testing::internal::CaptureStderr();
    auto backend = OpenALAudioBackend::Create();
    std::string err = testing::internal::GetCapturedStderr();
    Debug::RemoveSink(log);
    if (backend) GTEST_SKIP() << "this machine opened a sound device";
    EXPECT_EQ(err, "");
    EXPECT_EQ(log->lines, (std::vector<std::string>{"No sound device; sounds are not played"}));
}

TEST_F(OpenALAudioBackendTest, UnplayableClipsAreSkippedAndVoicesAreLimited) {
    auto backend = OpenALAudioBackend::Create();
    ASSERT_NE(backend, nullptr);
    AudioClip empty;
    AudioClip fiveChannels("odd", std::vector<int16_t>(50, 0), 44100, 5);
    backend->Play(empty, Vector3(), At(1.0f));
    backend->Play(fiveChannels, Vector3(), At(1.0f));
    EXPECT_EQ(backend->playCount(), 0);
    // more one-shots than voices: each new one takes an old one's place
    AudioClip longTone = AudioSynth::Tone("long", 200.0f, 2.0f);
    for (int i = 0; i < 100; ++i) backend->Play(longTone, Vector3(), At(1.0f));
    EXPECT_EQ(backend->playCount(), 100);
    EXPECT_EQ(backend->PlayingCount(), 24);
    EXPECT_EQ(backend->mixer().stolenCount(), 76);
}

}  // namespace
