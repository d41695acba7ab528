#include "engine/audio/WavAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {
AudioClip ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AudioClip::FromWavBytes(path, bytes.data(), bytes.size());
}

class WavAudioBackendTest : public SceneFixture {};
}  // namespace

// A run's sound in game time: 90 frames of 1/60 s are 1.5 s of samples,
// whatever the frames took to compute, with each sound at the frame it
// started in; the labels list each sound asked for at that time, with its
// end and level, and one the mixer refused.
TEST_F(WavAudioBackendTest, WritesTheGamesSoundInGameTime) {
    TempDir dir;
    {
        auto wav = WavAudioBackend::Open(dir / "run.wav");
        ASSERT_NE(wav, nullptr);
        ASSERT_TRUE(wav->WriteLabels(dir / "run.txt"));
        AudioClip beep = AudioSynth::Tone("beep", 880.0f, 0.1f);
        PlayOptions once;
        once.maxPerFrame = 1;
        once.volume = 0.5f;
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 30) wav->Play(beep, Vector3(), once), wav->Play(beep, Vector3(), once);
            wav->EndFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(wav->framesWritten(), 66150u);
    }
    std::ifstream labels(dir / "run.txt");
    std::string text((std::istreambuf_iterator<char>(labels)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "0.500000\t0.600000\tbeep (-6.0 dB)\n0.500000\t0.500000\tnot played: beep\n");
    AudioClip back = ReadBack(dir / "run.wav");
    ASSERT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 44100);
    EXPECT_EQ(back.samples.size(), 2u * 66150);
    auto loudest = [&](float from, float to) {
        int peak = 0;
        for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2; ++i)
            peak = std::max(peak, std::abs(int(back.samples[i])));
        return peak / 32767.0f;
    };
    EXPECT_EQ(loudest(0.0f, 0.5f), 0.0f);  // silent before the frame the beep began in
    EXPECT_GT(loudest(0.5f, 0.6f), 0.15f);
    EXPECT_EQ(loudest(0.7f, 1.5f), 0.0f);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(WavAudioBackendTest, AFileThatCannotBeWrittenSaysSoOnce) {
    EXPECT_EQ(WavAudioBackend::Open("/nonexistent-dir/run.wav"), nullptr);
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"Cannot write the sound file /nonexistent-dir/run.wav; sounds are not recorded"}));
}
