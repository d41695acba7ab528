#include "engine/audio/SoundDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSynth.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundBank.h"
#include "engine/data/Resources.h"

namespace {

float Peak(const AudioClip& c, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, c.samples.size()); ++i) peak = std::max(peak, std::abs(int(c.samples[i])));
    return peak / 32767.0f;
}

// Rising zero crossings per second over [from, to) seconds: the pitch.
float Pitch(const AudioClip& c, float from, float to) {
    const size_t a = static_cast<size_t>(from * c.sampleRate), b = static_cast<size_t>(to * c.sampleRate);
    int crossings = 0;
    for (size_t i = a + 1; i < b && i < c.samples.size(); ++i)
        if (c.samples[i - 1] < 0 && c.samples[i] >= 0) ++crossings;
    return crossings / (to - from);
}

// Share of the energy that is in sample-to-sample change: high for bright sounds.
float Brightness(const AudioClip& c) {
    double all = 0, change = 0;
    for (size_t i = 1; i < c.samples.size(); ++i) {
        all += double(c.samples[i]) * c.samples[i];
        const double d = double(c.samples[i]) - c.samples[i - 1];
        change += d * d;
    }
    return static_cast<float>(all > 0 ? change / all : 0);
}

AudioClip Render(std::vector<SoundLayer> layers, float echoDelay = 0, float echoFeedback = 0) {
    SoundDefinition d;
    d.layers = std::move(layers);
    d.echoDelay = echoDelay;
    d.echoFeedback = echoFeedback;
    d.Render();
    return d.clip();
}

SoundLayer Tone(SoundLayer::Wave wave, float frequency, float decay) {
    SoundLayer l;
    l.wave = wave;
    l.frequency = frequency;
    l.attack = 0.01f;
    l.hold = 0.1f;
    l.decay = decay;
    l.volume = 0.5f;
    return l;
}

}  // namespace

TEST(SoundDefinitionTest, ALayerRisesHoldsDecaysAndEndsAtSilence) {
    AudioClip c = Render({Tone(SoundLayer::Wave::Sine, 440, 0.3f)});
    EXPECT_GT(c.length(), 0.3f);  // at most 0.41 s; the last of the decay, under -54 dB, is cut
    EXPECT_LT(c.length(), 0.42f);
    EXPECT_EQ(c.samples.front(), 0);
    EXPECT_LT(std::abs(c.samples.back()), 40);
    EXPECT_NEAR(Peak(c, 0, 200), 0.5f * 200 / 441, 0.03f);        // still rising after 4.5 ms
    EXPECT_NEAR(Peak(c, 441, 4851), 0.5f, 0.01f);                 // full level while held
    EXPECT_LT(Peak(c, 4851 + 6615, 4851 + 7500), 0.5f * 0.07f);   // 150 ms into the decay: -30 dB
    EXPECT_NEAR(Pitch(c, 0.02f, 0.1f), 440.0f, 15.0f);
}

// A deep sound kept at half the rate: as long, the same pitch and echo, at
// half the samples; a rate outside 8000..44100 is said and kept within it.
TEST(SoundDefinitionTest, AHalfRateSoundKeepsItsLengthPitchAndEcho) {
    SoundDefinition d;
    d.layers = {Tone(SoundLayer::Wave::Triangle, 110, 0.3f)};
    d.echoDelay = 0.1f;
    d.echoFeedback = 0.3f;
    d.Render();
    const AudioClip full = d.clip();
    d.sampleRate = 22050;
    d.Render();
    const AudioClip& half = d.clip();
    EXPECT_EQ(half.sampleRate, 22050);
    EXPECT_NEAR(half.length(), full.length(), 0.01f);
    EXPECT_NEAR(half.samples.size() * 2.0, full.samples.size(), 40.0);
    EXPECT_NEAR(Pitch(half, 0.02f, 0.1f), 110.0f, 12.0f);
    EXPECT_NEAR(Peak(half, 0, 2205), Peak(full, 0, 4410), 0.01f);
    EXPECT_TRUE(d.Check().empty());
    d.sampleRate = 96000;
    d.Render();
    EXPECT_EQ(d.clip().sampleRate, 44100);
    EXPECT_EQ(d.Check(), std::vector<std::string>{"sampleRate 96000 is outside 8000..44100: 44100 is used"});
}

TEST(SoundDefinitionTest, PitchSlidesAndFiltersShapeTheSound) {
    SoundLayer slide = Tone(SoundLayer::Wave::Sine, 800, 0.2f);
    slide.endFrequency = 200;
    slide.slide = 0.3f;
    AudioClip s = Render({slide});
    EXPECT_GT(Pitch(s, 0.0f, 0.05f), 650.0f);
    EXPECT_LT(Pitch(s, 0.25f, 0.3f), 260.0f);

    SoundLayer noise = Tone(SoundLayer::Wave::Noise, 0, 0.2f);
    SoundLayer dark = noise;
    dark.filter = SoundLayer::Filter::LowPass;
    dark.cutoff = 500;
    SoundLayer bright = noise;
    bright.filter = SoundLayer::Filter::HighPass;
    bright.cutoff = 10000;
    const float plain = Brightness(Render({noise}));
    EXPECT_LT(Brightness(Render({dark})), 0.1f * plain);
    EXPECT_GT(Brightness(Render({bright})), 1.2f * plain);
}

TEST(SoundDefinitionTest, AnEchoRepeatsTheSoundQuieterAndFadesOut) {
    SoundLayer blip = Tone(SoundLayer::Wave::Sine, 1000, 0.02f);
    blip.hold = 0.0f;
    AudioClip c = Render({blip}, 0.2f, 0.5f);
    const float first = Peak(c, 0, 4410), second = Peak(c, 8820, 8820 + 4410), third = Peak(c, 17640, 17640 + 4410);
    EXPECT_NEAR(second, first * 0.5f, 0.02f);
    EXPECT_NEAR(third, first * 0.25f, 0.02f);
    EXPECT_LT(c.length(), 1.5f);
    EXPECT_LT(std::abs(c.samples.back()), 40);
}

// Layers that add up past full scale are rounded off, not clipped; a
// definition without layers is an empty clip the checker reports.
TEST(SoundDefinitionTest, LoudLayersAreRoundedOffAndEmptyOnesReported) {
    SoundLayer loud = Tone(SoundLayer::Wave::Square, 100, 0.2f);
    loud.volume = 1.0f;
    AudioClip c = Render({loud, loud});
    EXPECT_LT(Peak(c, 0, c.samples.size()), 1.0f);
    EXPECT_GT(Peak(c, 0, c.samples.size()), 0.95f);

    SoundDefinition none;
    none.Render();
    EXPECT_TRUE(none.clip().empty());
    EXPECT_EQ(none.Check(), (std::vector<std::string>{"has no layers: it plays nothing"}));
}

TEST(MusicDefinitionTest, NotesAreNamedAsMusiciansWriteThem) {
    struct Case {
        const char* note;
        float hz;
    };
    for (const Case& c : {Case{"A4", 440.0f}, Case{"C4", 261.63f}, Case{"F#3", 185.0f}, Case{"Bb2", 116.54f},
                          Case{"C0", 16.35f}, Case{"H4", 0.0f}, Case{"C#", 0.0f}, Case{"C44", 0.0f}, Case{"", 0.0f}})
        EXPECT_NEAR(MusicDefinition::NoteFrequency(c.note), c.hz, 0.05f) << c.note;
}

// The loop is as long as its longest track; a shorter one repeats, and a
// note on the last step rings on into the loop's start, so it loops seamlessly.
TEST(MusicDefinitionTest, TheLoopRepeatsShortTracksAndWrapsTails) {
    MusicDefinition m;
    m.bpm = 120;
    m.stepsPerBeat = 4;  // 0.125 s a step
    m.sampleRate = 44100;
    MusicDefinition::Track beat;
    beat.instrument = Tone(SoundLayer::Wave::Sine, 220, 0.05f);
    beat.instrument.hold = 0;
    beat.notes = "x . . .";
    MusicDefinition::Track tail;
    tail.instrument = Tone(SoundLayer::Wave::Sine, 440, 0.3f);
    tail.notes = ". . . . | . . . C5";
    m.tracks = {beat, tail};
    m.Render();
    const AudioClip c = m.score().ToClip();
    EXPECT_NEAR(c.length(), 1.0f, 0.001f);
    EXPECT_GT(Peak(c, 22050, 22050 + 1000), 0.4f);  // the beat again at step 4
    // the last step's C5 goes on past the end, heard at the start beside the beat
    EXPECT_GT(Pitch(c, 0.06f, 0.12f), 480.0f);
    EXPECT_EQ(m.Check(), std::vector<std::string>{});
    tail.notes = "C5 Z9";
    m.tracks = {tail};
    EXPECT_EQ(m.Check(), (std::vector<std::string>{"track 0: 'Z9' is not a note (it is a rest)"}));
}

TEST(SoundBankTest, AKindWithoutAnEntryPlaysItsEventsSound) {
    SoundBank bank;
    auto sound = [](const char* event) {
        SoundBank::Sound s;
        s.event = event;
        s.sound = AssetRef<SoundDefinition>(std::make_shared<SoundDefinition>());
        return s;
    };
    bank.sounds = {sound("TrapSprung"), sound("TrapSprung.SpikesTrap"), sound("Shot"), sound("Shot")};
    bank.sounds[3].volume = 0.5f;
    bank.OnLoaded();
    EXPECT_EQ(bank.Find("TrapSprung.SpikesTrap"), &bank.sounds[1]);
    EXPECT_EQ(bank.Find("TrapSprung.WallTrap"), &bank.sounds[0]);
    EXPECT_EQ(bank.Find("Shot"), &bank.sounds[2]);  // the first of two
    EXPECT_EQ(bank.Find("Missing.Kind"), nullptr);
    EXPECT_EQ(bank.Find("TrapSprun"), nullptr);
    EXPECT_EQ(bank.Check(), (std::vector<std::string>{"event 'Shot' is listed twice (the first is played)"}));
}

// The game's own bank: every sound and loop renders, none is clipped, and
// all of them together (the bank's and the screens' cues: every file of the
// Sounds and Music folders) stay within the 4 MB the game allows them.
TEST(SoundBankTest, TheGamesSoundsAllRenderWithinTheirBudget) {
    auto bank = Resources::LoadAsset<SoundBank>("Data/Audio/SoundBank");
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->Check(), std::vector<std::string>{});
    for (const SoundBank::Sound& s : bank->sounds) {
        ASSERT_TRUE(s.sound) << s.event;
        const AudioClip& c = s.sound->clip();
        EXPECT_GT(c.length(), 0.03f) << s.event;
        EXPECT_LT(Peak(c, 0, c.samples.size()), 0.9f) << s.event;
        EXPECT_GT(Peak(c, 0, c.samples.size()), 0.05f) << s.event;
    }
    ASSERT_GE(bank->music.size(), 1u);
    for (const SoundBank::Music& m : bank->music) EXPECT_GT(m.music->score().seconds(), 4.0f) << m.event;
    size_t bytes = 0;
    for (const char* folder : {"Sounds", "Music"})
        for (const auto& e : std::filesystem::directory_iterator(Resources::AssetsDir() + "/" + folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = std::string(folder) + "/" + e.path().stem().string();
            if (std::string(folder) == "Sounds")
                bytes += Resources::LoadAsset<SoundDefinition>(name)->clip().samples.size() * sizeof(int16_t);
            else
                bytes += Resources::LoadAsset<MusicDefinition>(name)->score().SampleBytes();
        }
    EXPECT_GE(bytes, bank->SampleBytes());
    EXPECT_LE(bytes, 4'000'000u);
}

// A song of sections: A, then B (where the lead plays a line of its own and
// the beat rests), then A again; an unknown name in the arrangement is
// skipped. Every note is where its section puts it, as long as written
// (a sustained note let go before the longest of its pitch included), and
// nothing else sounds: the song equals its notes rendered one by one.
TEST(MusicDefinitionTest, ASongPlaysTheNotesOfItsArrangedSections) {
    MusicDefinition m;
    m.bpm = 120;
    m.stepsPerBeat = 4;  // 0.125 s a step
    m.beatsPerBar = 1;   // 4 steps a bar
    m.sampleRate = 22050;
    MusicDefinition::Track lead, beat;
    lead.name = "lead";
    lead.instrument = Tone(SoundLayer::Wave::Square, 440, 0.06f);
    lead.instrument.attack = 0.01f;
    lead.instrument.filter = SoundLayer::Filter::LowPass;
    lead.instrument.cutoff = 3000;
    lead.instrument.volume = 0.3f;  // under the knee of the piece's level, where samples add as they are
    lead.sustain = true;
    lead.notes = "C5 - . .";
    beat.name = "beat";
    beat.instrument = Tone(SoundLayer::Wave::Sine, 110, 0.2f);
    beat.instrument.volume = 0.3f;
    beat.notes = "x . . .";
    m.tracks = {lead, beat};
    MusicDefinition::Section a{"A", 1, {}}, b{"B", 2, {{"lead", "E5 - - - | E5 . G5 -"}, {"beat", "."}}};
    m.sections = {a, b};
    m.arrangement = {"A", "B", "A", "C"};
    m.tracks[0].sampleRate = 7000;
    EXPECT_EQ(m.Check(), (std::vector<std::string>{
                             "track 0: sampleRate 7000 is not the piece's 22050 divided by 1 to 4 (5000 at least): "
                             "7350 is used",
                             "the arrangement names no section 'C' (skipped)"}));
    m.tracks[0].sampleRate = 0;
    m.Render();
    const MusicScore& score = m.score();
    ASSERT_EQ(score.length, 44100u);  // 16 steps of 2756.25 frames

    // the notes one by one: (track, note, steps long, step)
    const struct {
        const MusicDefinition::Track* track;
        const char* note;
        int steps, at;
    } notes[] = {{&lead, "C5", 2, 0}, {&beat, "x", 1, 0}, {&lead, "E5", 4, 4}, {&lead, "E5", 1, 8},
                 {&lead, "G5", 2, 10}, {&lead, "C5", 2, 12}, {&beat, "x", 1, 12}};
    std::vector<float> expected(score.length);
    for (const auto& n : notes) {
        const SoundLayer& inst = n.track->instrument;
        const float freq = std::string(n.note) == "x" ? inst.frequency : MusicDefinition::NoteFrequency(n.note);
        const float hold = n.track->sustain ? n.steps * 0.125f - inst.attack : -1.0f;
        std::vector<float> one(static_cast<size_t>(2.0 * 22050));
        AudioSynth::AddLayer(inst, one, freq / inst.frequency, hold, 22050);
        const size_t at = static_cast<size_t>(n.at * 0.125f * 22050);
        for (size_t i = 0; i < one.size(); ++i) expected[(at + i) % expected.size()] += one[i];
    }
    const AudioClip song = score.ToClip();
    ASSERT_EQ(song.samples.size(), expected.size());
    float worst = 0.0f, loudest = 0.0f;
    for (size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::fabs(song.samples[i] / 32767.0f - expected[i]));
        loudest = std::max(loudest, std::fabs(expected[i]));
    }
    EXPECT_GT(loudest, 0.2f);
    EXPECT_LT(worst, 4.0f / 32767.0f);  // a few steps of 16 bits: the notes are kept as such
    EXPECT_LT(score.buffers.size(), std::size(notes));  // each distinct note once
}

// The game's pieces loop seamlessly: played on past its end, a piece's
// second time round is its first again (the tails of its last notes are in
// both), the step across the wrap is no larger than the steps beside it,
// and the mixer's blocks, however cut, give the same frames.
TEST(MusicDefinitionTest, TheGamesPiecesLoopWithoutAClick) {
    for (const char* name : {"Music/Road", "Music/Canyon", "Music/Snow", "Music/Ruins", "Music/Boss"}) {
        auto m = Resources::LoadAsset<MusicDefinition>(name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->Check(), std::vector<std::string>{}) << name;
        const MusicScore& s = m->score();
        EXPECT_GT(s.seconds(), 40.0f) << name;
        const size_t extra = 22050;
        std::vector<float> whole(s.length + extra), blocks(whole.size());
        s.Render(0, whole.data(), whole.size());
        for (size_t at = 0; at < blocks.size(); at += 257)
            s.Render(at, blocks.data() + at, std::min<size_t>(257, blocks.size() - at));
        EXPECT_TRUE(whole == blocks) << name;
        EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + extra, whole.begin() + s.length)) << name;
        // a click is a step far larger than those beside it: here the wrap's against the 2 ms on either side
        float beside = 0.0f;
        for (size_t i = s.length - 44; i <= s.length + 44; ++i)
            if (i != s.length) beside = std::max(beside, std::fabs(whole[i] - whole[i - 1]));
        EXPECT_LE(std::fabs(whole[s.length] - whole[s.length - 1]), 1.5f * beside) << name;
    }
}
