/*
 * Checks how audio clips are decoded from WAV bytes and files, made by the synth and handed to the
 * audio backend. The decoding tests build their input by hand with small byte writers, so each
 * header field can be set to a valid or a broken value. Results are judged by the 16-bit samples
 * and, in several tests, also by the fixture's log: well-formed input must add nothing to it,
 * while a rejected clip adds one line. The playback test swaps in a recording backend and hands
 * the previous one back at the end.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/SceneFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores its numbers: 0x1234 becomes 0x34, 0x12.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

/// A WAV file with a fmt chunk of the given layout and raw sample bytes.
Bytes Wav(int format, int channels, int rate, int bits, const Bytes& data, bool withFact = false) {
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, 0);  // patched below
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, static_cast<uint16_t>(format));
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, static_cast<uint16_t>(bits));
    if (withFact) {  // an odd-sized unknown chunk must be skipped with its pad byte
        b.insert(b.end(), {'f', 'a', 'c', 't'});
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together. It can only be
    // filled in once all chunks are in place: 4 data bytes without the extra chunk make 48 bytes,
    // so 40 is stored.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

class AudioClipTest : public SceneFixture {};

TEST_F(AudioClipTest, WavRoundTripKeepsSamplesRateAndChannels) {
    AudioClip clip("beep", {0, 1000, -1000, 32767, -32768, 7}, 22050, 2);
    Bytes bytes = clip.ToWavBytes();
    AudioClip back = AudioClip::FromWavBytes("beep.wav", bytes.data(), bytes.size());
    EXPECT_EQ(back.samples, clip.samples);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    // Length counts frames, not samples: six samples in two channels are three frames.
    EXPECT_FLOAT_EQ(back.length(), 3.0f / 22050.0f);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(AudioClipTest, DecodesEachSampleFormatTo16Bit) {
    float f[2] = {0.5f, -1.0f};
    Bytes floats(8);
    std::memcpy(floats.data(), f, 8);
    struct Case {
        const char* name;
        int format, bits;
        Bytes data;
        std::vector<int16_t> expected;
    };
    // 8-bit samples are centred on 128, so 255 becomes 127 * 256 and 0 becomes -32768. Wider
    // integers are little-endian and keep their upper 16 bits: AA 34 12 is 0x1234AA, which gives
    // 0x1234. The float results fit a scale of 32767 with rounding: 0.5 gives 16383.5, stored as
    // 16384, and -1 gives -32767.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, {128, 255, 0}, {0, 127 << 8, -32768}},
        {"16-bit", 1, 16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {"24-bit keeps the top bits", 1, 24, {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
        {"32-bit int", 1, 32, {0, 0, 0x34, 0x12}, {0x1234}},
        {"32-bit float", 3, 32, floats, {16384, -32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes wav = Wav(c.format, 1, 8000, c.bits, c.data, true);
        AudioClip clip = AudioClip::FromWavBytes(c.name, wav.data(), wav.size());
        EXPECT_EQ(clip.samples, c.expected);
        EXPECT_EQ(clip.sampleRate, 8000);
    }
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(AudioClipTest, MalformedFilesGiveAnEmptyClipAndOneLogLine) {
    Bytes good = Wav(1, 1, 44100, 16, {1, 0, 2, 0});
    // Without the extra chunk the format body fills bytes 20 to 35 and the data chunk starts at
    // 36. Cutting at 24 leaves only the format and channel fields; cutting at 36 leaves a complete
    // format chunk and nothing after it.
    Bytes truncatedFmt(good.begin(), good.begin() + 24);
    Bytes noData(good.begin(), good.begin() + 36);
    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes hugeChunk = good;
    // Bytes 16 to 19 hold the format chunk's size, now 0x7FFFFFFF, the largest signed 32-bit
    // value. A bounds check that adds it to an offset in 32-bit signed arithmetic would overflow.
    hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0x7F;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not riff", notRiff},
        {"cut inside the format chunk", truncatedFmt},
        {"no data chunk", noData},
        {"format chunk longer than the file", hugeChunk},
        {"three channels", Wav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0})},
        {"12-bit", Wav(1, 1, 44100, 12, {0, 0})},
        {"a-law", Wav(6, 1, 44100, 8, {0, 0})},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
        {"data shorter than a frame", Wav(1, 2, 44100, 16, {0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so it is emptied to count the lines of this one alone.
        log->lines.clear();
        AudioClip clip = AudioClip::FromWavBytes(c.name, c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(clip.empty());
        // This also fails on NaN, which dividing zero frames by a zero rate would give.
        EXPECT_FLOAT_EQ(clip.length(), 0.0f);
        // Must be an ASSERT, since the next check reads the first line.
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find(c.name), std::string::npos);
    }
}

TEST_F(AudioClipTest, CutOffDataKeepsTheWholeFramesThatArrived) {
    // A stereo 16-bit frame takes 4 bytes. Of the 8 data bytes 5 remain, one whole frame and a
    // stray byte, while the chunk header still declares 8.
    Bytes wav = Wav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0, 4, 0});
    wav.resize(wav.size() - 3);  // the last frame lost half its bytes
    AudioClip clip = AudioClip::FromWavBytes("cut", wav.data(), wav.size());
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, 2}));
}

TEST_F(AudioClipTest, LoadWavReadsAFileAndLogsAMissingOne) {
    const std::string path = testing::TempDir() + "fw_clip.wav";
    AudioClip tone = AudioSynth::Tone("tone", 440.0f, 0.1f);
    Bytes bytes = tone.ToWavBytes();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWav opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    AudioClip loaded = AudioClip::LoadWav(path);
    EXPECT_EQ(loaded.samples, tone.samples);
    EXPECT_EQ(loaded.name, path);

    AudioClip missing = AudioClip::LoadWav(testing::TempDir() + "no_such_clip.wav");
    EXPECT_TRUE(missing.empty());
    // One line for both loads together, so the successful one logged nothing.
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(AudioClipTest, SynthMakesBoundedRepeatableSoundsThatEndSilently) {
    for (auto wave : {AudioSynth::Wave::Sine, AudioSynth::Wave::Square, AudioSynth::Wave::Triangle,
                      AudioSynth::Wave::Saw, AudioSynth::Wave::Noise}) {
        AudioSynth::Settings s;
        s.wave = wave;
        s.startFrequency = 880.0f;
        s.endFrequency = 220.0f;
        s.seconds = 0.25f;
        s.volume = 0.5f;
        // Two clips from equal settings must match sample for sample, so even the noise wave has
        // to be repeatable.
        AudioClip a = AudioSynth::Make("cue", s), b = AudioSynth::Make("cue", s);
        EXPECT_EQ(a.samples, b.samples);
        EXPECT_NEAR(a.length(), 0.25f, 1e-3f);
        int peak = 0;
        for (int16_t v : a.samples) peak = std::max(peak, std::abs(int(v)));
        // The lower bound rules out silence; the upper one is full scale at volume 0.5, 32767 / 2
        // rounded up.
        EXPECT_GT(peak, 1000);
        EXPECT_LE(peak, 16384);
        EXPECT_LT(std::abs(int(a.samples.back())), 200);  // no click at the end
    }
}

TEST_F(AudioClipTest, PlayClipAtPointReachesTheBackendAndIgnoresNull) {
    auto previous = Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
    // A borrowed pointer: Audio owns the recorder, so it must not be used once the previous
    // backend is back in place.
    auto* rec = static_cast<RecordingAudioBackend*>(Audio::backend());
    AudioClip clip = AudioSynth::Tone("hit", 300.0f, 0.05f);
    Audio::PlayClipAtPoint(&clip, Vector3(1, 2, 3), 0.7f);
    Audio::PlayClipAtPoint(nullptr, Vector3(), 1.0f);
    // Two calls but one recorded play, because the null clip never gets to the backend.
    ASSERT_EQ(rec->plays.size(), 1u);
    EXPECT_EQ(rec->plays[0].clip, "hit");
    EXPECT_EQ(rec->plays[0].position, Vector3(1, 2, 3));
    Audio::SetBackend(std::move(previous));
}

}  // namespace
