#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/math/Random.h"

namespace {

// A steady tone of peak level (mono, 44.1 kHz) that starts and ends at its
// peak (a cosine): played without fades it would click at both ends.
AudioClip Tone(const char* name, float seconds, float level, float hz = 441.0f) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(std::cos(6.2831853 * hz * i / 44100.0) * level * 32767));
    return AudioClip(name, std::move(s), 44100, 1);
}

PlayOptions Options(float volume = 1.0f, int maxPerFrame = 0, float duck = 0.0f) {
    PlayOptions o;
    o.volume = volume;
    o.maxPerFrame = maxPerFrame;
    o.duck = duck;
    o.spatial = false;
    return o;
}

std::vector<int16_t> Mix(AudioMixer& m, size_t frames) {
    std::vector<int16_t> out(2 * frames);
    m.Mix(out.data(), frames);
    return out;
}

float Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak / 32767.0f;
}

// The same in the clips' own level: the mixer's master gain taken off.
float Level(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    return Peak(s, from, to) / AudioMixer::kMasterGain;
}

// Largest step between two neighbouring samples of one channel: a click is a big one.
float LargestStep(const std::vector<int16_t>& s) {
    int step = 0;
    for (size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step / 32767.0f;
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(7); }
};

}  // namespace

// The voice limit: a new sound takes the place of the quietest (the
// oldest of equals), and one quieter than every voice is not started.
TEST_F(AudioMixerTest, AtTheLimitTheQuietestVoiceMakesRoom) {
    AudioMixer m(3);
    AudioClip a = Tone("a", 1.0f, 0.1f), b = Tone("b", 1.0f, 0.1f), c = Tone("c", 1.0f, 0.1f);
    ASSERT_TRUE(m.Play(a, Vector3(), Options(1.0f)));
    ASSERT_TRUE(m.Play(b, Vector3(), Options(0.3f)));
    ASSERT_TRUE(m.Play(c, Vector3(), Options(1.0f)));
    m.NewFrame();  // a again, not as a second copy in its frame
    EXPECT_FALSE(m.Play(a, Vector3(), Options(0.1f)));  // quieter than all three
    EXPECT_EQ(m.droppedCount(), 1);
    EXPECT_TRUE(m.Play(a, Vector3(), Options(0.5f)));   // takes the 0.3 one's place
    EXPECT_EQ(m.stolenCount(), 1);
    EXPECT_EQ(m.VoiceCount(), 3);
    // what is left sounds at 1 + 1 + 0.5 of the clip's level (the cut one fades out within 6 ms)
    auto out = Mix(m, 4410);
    EXPECT_NEAR(Level(out, 2 * 1000), 0.25f, 0.01f);
}

TEST_F(AudioMixerTest, AClipStartsAtMostItsCopyLimitInOneFrame) {
    AudioMixer m(24);
    AudioClip hit = Tone("hit", 0.2f, 0.05f), other = Tone("other", 0.2f, 0.05f);
    int started = 0;
    for (int i = 0; i < 20; ++i) started += m.Play(hit, Vector3(), Options(1.0f, 3)) ? 1 : 0;
    EXPECT_EQ(started, 3);  // a volley of 20 arrows is 3 sounds
    EXPECT_TRUE(m.Play(other, Vector3(), Options(1.0f, 3)));  // counted per clip
    m.NewFrame();
    EXPECT_TRUE(m.Play(hit, Vector3(), Options(1.0f, 3)));  // the next frame counts again
    EXPECT_EQ(m.VoiceCount(), 5);
}

// Two copies of a clip started in one frame: the second comes 12 ms later
// (529 samples) at 0.7 of the first's level, so they do not stack into one
// sound of twice the level; the next frame's first copy is at full level.
TEST_F(AudioMixerTest, ASecondCopyInAFrameComesLaterAndQuieter) {
    AudioMixer m;
    const float hz = 44100.0f / 529.0f * 12.0f;  // whole periods in the lag: the copies add in phase
    AudioClip hit = Tone("hit", 0.3f, 0.1f, hz);
    ASSERT_TRUE(m.Play(hit, Vector3(), Options()));
    ASSERT_TRUE(m.Play(hit, Vector3(), Options()));
    auto out = Mix(m, 4410);
    EXPECT_NEAR(Level(out, 2 * 100, 2 * 525), 0.1f, 0.005f);
    EXPECT_NEAR(Level(out, 2 * 700, 2 * 4410), 0.17f, 0.008f);
    Mix(m, 44100);
    m.NewFrame();
    ASSERT_TRUE(m.Play(hit, Vector3(), Options()));
    EXPECT_NEAR(Level(Mix(m, 4410), 2 * 100), 0.1f, 0.005f);
}

// No clicks: a loud square starts over 1.5 ms and, when cut to make room,
// fades out over 6 ms instead of stopping between two samples.
TEST_F(AudioMixerTest, SoundsStartAndStopWithoutClicks) {
    AudioMixer m(1);
    AudioClip loud = Tone("loud", 1.0f, 0.6f, 100.0f), next = Tone("next", 1.0f, 0.6f, 100.0f);
    m.Play(loud, Vector3(), Options());
    auto start = Mix(m, 441);
    EXPECT_LT(std::abs(start[0]) / 32767.0f, 0.02f);
    m.Play(next, Vector3(), Options());  // cuts the first one
    auto cut = Mix(m, 4410);
    // a hard start or stop steps by up to 0.6 between two samples; the tone itself by 0.01
    EXPECT_LT(LargestStep(start), 0.03f);
    EXPECT_LT(LargestStep(cut), 0.03f);
    EXPECT_EQ(m.stolenCount(), 1);
}

TEST_F(AudioMixerTest, MusicLoopsAndGoesDownUnderADuckingSound) {
    AudioMixer m;
    AudioClip music = Tone("music", 0.5f, 0.2f), boom = Tone("boom", 0.3f, 0.0001f);
    m.PlayMusic(&music, 1.0f);
    Mix(m, 44100);  // faded in, and the half-second loop went round twice
    auto steady = Mix(m, 4410);
    EXPECT_NEAR(Level(steady), 0.2f, 0.01f);
    m.Play(boom, Vector3(), Options(1.0f, 0, 0.75f));
    Mix(m, 4410);  // 100 ms: ducked within 30 ms
    EXPECT_NEAR(m.musicDuck(), 0.25f, 0.01f);
    EXPECT_NEAR(Level(Mix(m, 2205)), 0.05f, 0.01f);
    Mix(m, 44100);  // the sound is over; the music came back up
    EXPECT_FLOAT_EQ(m.musicDuck(), 1.0f);
    EXPECT_NEAR(Level(Mix(m, 4410)), 0.2f, 0.01f);

    m.PlayMusic(nullptr, 1.0f);
    Mix(m, 44100);
    EXPECT_FALSE(m.musicPlaying());
    EXPECT_EQ(Level(Mix(m, 4410)), 0.0f);
}

// The music voice sequences its score as it plays: asked for in blocks of
// any size it gives the same frames, its notes at their places (a note of
// a half-rate score at frame 11025 is heard at 0.5 s), and it loops.
TEST_F(AudioMixerTest, TheMusicIsSequencedTheSameHoweverItsFramesAreAsked) {
    auto score = std::make_shared<MusicScore>();
    score->sampleRate = 22050;
    score->length = 22050;  // 1 s
    MusicScore::Buffer note;
    for (int i = 0; i < 2205; ++i)
        note.samples.push_back(static_cast<int16_t>(std::lround(std::sin(6.2831853 * 441.0 * i / 22050) *
                                                                16000 * (1.0 - i / 2205.0))));
    score->buffers = {note};
    score->notes = {{11025, 0}, {0, 0}};
    score->Finish();
    AudioMixer whole, pieces;
    whole.PlayMusic(score, 1.0f);
    pieces.PlayMusic(score, 1.0f);
    const auto a = Mix(whole, 3 * 44100);
    std::vector<int16_t> b;
    for (size_t n : {1u, 333u, 700u, 4096u, 44100u, 83070u}) {
        const auto part = Mix(pieces, n);
        b.insert(b.end(), part.begin(), part.end());
    }
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // after the fade in, each second: a note at 0 and one at 0.5 s, silence between
    for (size_t second : {1u, 2u}) {
        const size_t at = 2 * 44100 * second;
        EXPECT_GT(Level(a, at, at + 2 * 2000), 0.45f) << second;
        EXPECT_LT(Level(a, at + 2 * 5000, at + 2 * 22000), 0.01f) << second;
        EXPECT_GT(Level(a, at + 2 * 22050, at + 2 * 24050), 0.45f) << second;
    }
}

// Loud moments never clip: twenty loud sounds at once come out under full
// scale, and the limiter, looking ahead, is down before the first peak: the
// tone keeps its shape (a 0.92 sine steps by 0.058 at most), where a gain
// cut at the peak steps by most of the scale.
TEST_F(AudioMixerTest, PeaksAreHeldUnderFullScaleWithoutASnap) {
    AudioMixer m;
    AudioClip loud = Tone("loud", 0.5f, 0.9f);
    for (int i = 0; i < 20; ++i) {
        AudioClip copy = loud;  // a new id each: no copy limit
        m.Play(copy, Vector3(), Options(2.0f));
    }
    auto out = Mix(m, 22050);
    EXPECT_LE(Peak(out), 0.93f);
    EXPECT_GT(Peak(out), 0.85f);
    EXPECT_LT(LargestStep(out), 0.1f);
}

// Sounds are placed: one to the listener's right is louder on the right,
// one far away is quieter than one near, and the camera's distances from
// the archer (9 units on the road, 32 over the boss circle) keep its own
// sounds near full level.
TEST_F(AudioMixerTest, SoundsArePlacedByTheListener) {
    AudioMixer m;
    m.SetListener(Vector3(), Vector3::forward(), Vector3::up());
    AudioClip clip = Tone("c", 0.2f, 0.2f);
    PlayOptions o;
    m.Play(clip, Vector3(5, 0, 0), o);
    auto right = Mix(m, 4410);
    float left = 0, rightLevel = 0;
    for (size_t i = 0; i < right.size(); i += 2) left = std::max(left, std::abs(right[i]) / 32767.0f);
    for (size_t i = 1; i < right.size(); i += 2) rightLevel = std::max(rightLevel, std::abs(right[i]) / 32767.0f);
    EXPECT_GT(rightLevel, 2.0f * left);
    Mix(m, 44100);
    const struct {
        float distance, level;
    } cases[] = {{9.0f, 1.0f}, {16.0f, 1.0f}, {32.0f, 0.667f}, {80.0f, 0.333f}};
    for (const auto& c : cases) {
        AudioClip at = Tone("at", 0.2f, 0.2f);
        m.Play(at, Vector3(0, 0, c.distance), o);
        EXPECT_NEAR(Level(Mix(m, 4410)) / 0.2f, c.level, 0.03f) << c.distance << " units away";
        Mix(m, 44100);
    }
}
