/*
 * Turns a song written as text into a MusicScore: a set of rendered note buffers and a list saying
 * when each one starts. OnLoaded hands a copy of the definition to a deferred job that runs Make.
 * Make lays the sections out as parts, reads their tokens into notes, renders each distinct note
 * through AudioSynth::AddLayer and then points every played note at its buffer. Check reads the
 * same fields and describes in words what Make would skip or replace. Out-of-range numbers are
 * clamped rather than refused.
 */
#include "engine/audio/MusicDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <sstream>

#include "engine/audio/AudioSynth.h"
#include "engine/data/Reflect.h"

namespace {

// a song of more than three minutes is cut there
constexpr float kMaxSongSeconds = 180.0f;
// beyond these a piece would take long to render at start-up
constexpr size_t kMaxTracks = 16;
// A longer note is cut here; AddLayer fades out at the end of the buffer it is given, so the cut
// does not click.
constexpr float kMaxNoteSeconds = 8.0f;

// Splits at white space and drops bar lines, which are only for the reader: "C4 - | E4 ." gives
// four steps. A bar line must stand alone, as "C4|" stays one token and is no note.
std::vector<std::string> Tokens(const std::string& notes) {
    std::vector<std::string> out;
    std::istringstream in(notes);
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

// A track at a lower rate: a whole number (up to 4) of the piece's frames per
// sample of its notes, at 5000 samples a second or more.
int Stride(int trackRate, int rate) {
    // With a piece at 44100, a track rate of 22050 gives 2 and 8000 gives 4, since 5 is over the
    // limit. Zero, or a rate not below the piece's, gives 1. A piece at 8000 also gives 1, as
    // halving it would fall below 5000.
    return trackRate > 0 && trackRate < rate ? std::clamp(rate / trackRate, 1, std::clamp(rate / 5000, 1, 4)) : 1;
}

}  // namespace

// Returns 0 for whatever is not a note, including "." and "-", and callers take 0 as a rest. The
// form is a letter in either case, an optional # or b, and one octave digit from 0 to 8.
float MusicDefinition::NoteFrequency(const std::string& note) {
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0.0f;
    const char letter = static_cast<char>(note[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    // Exactly one character must be left. This test comes first, so "A#" returns before a digit is
    // read past its end.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0.0f;
    const int octave = note[i] - '0';
    // Semitones from A4. Bb3 is -12 + 10 - 9 = -11, about 233 Hz. Cb4 gives -10, which is B3, so
    // crossing the octave needs no special case.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, fromA4 / 12.0f);
}

// At 120 beats a minute and 4 steps per beat a step lasts 0.125 s. The clamps keep the result
// above zero, and Make divides by it.
float MusicDefinition::StepSeconds() const {
    const float beats = std::clamp(std::isfinite(bpm) ? bpm : 112.0f, 30.0f, 300.0f);
    return 60.0f / beats / std::clamp(stepsPerBeat, 1, 16);
}

void MusicDefinition::OnLoaded() {
    auto copy = std::make_shared<const MusicDefinition>(*this);  // the background reads its own copy
    _score = Synthesised<MusicScore>::Later([copy] { return copy->Make(); });
}

// Works in stages that depend on each other: parts, then played notes, then the longest length per
// buffer, then the buffers, and last the score's notes, which need the buffer indexes.
std::shared_ptr<const MusicScore> MusicDefinition::Make() const {
    const float step = StepSeconds();
    const int rate = std::clamp(sampleRate, 8000, AudioSynth::kSampleRate);
    const size_t trackCount = std::min(tracks.size(), kMaxTracks);
    // the song as parts one after the other: a section each, or the one loop of the tracks' own lines
    struct Part {
        std::vector<const std::vector<std::string>*> lines;  // per track
        size_t steps = 0;
    };
    std::vector<std::vector<std::string>> own(trackCount);
    for (size_t k = 0; k < trackCount; ++k) own[k] = Tokens(tracks[k].notes);
    std::vector<std::vector<std::string>> given;  // the sections' lines, kept while the parts point at them
    std::vector<Part> parts;
    if (sections.empty()) {
        Part p;
        for (size_t k = 0; k < trackCount; ++k) {
            p.lines.push_back(&own[k]);
            p.steps = std::max(p.steps, own[k].size());
        }
        parts.push_back(p);
    } else {
        // Sections in playing order. Without an arrangement each plays once as listed; with one, a
        // section may appear several times.
        std::vector<const Section*> order;
        if (arrangement.empty())
            for (const Section& s : sections) order.push_back(&s);
        for (const std::string& name : arrangement) {
            auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; });
            if (it != sections.end()) order.push_back(&*it);  // an unknown name is skipped (Check says so)
        }
        size_t lineCount = 0;
        for (const Section* s : order) lineCount += s->lines.size();
        // The parts hold pointers to elements of given, which a reallocation would leave dangling,
        // so room is taken up front.
        given.reserve(lineCount);
        const size_t stepsPerBar = static_cast<size_t>(std::clamp(stepsPerBeat, 1, 16) * std::clamp(beatsPerBar, 1, 16));
        for (const Section* s : order) {
            Part p;
            for (size_t k = 0; k < trackCount; ++k) {
                // A track the section does not mention goes on with its own notes. To silence it,
                // the section needs a line for it with rests or no notes. The first line that
                // names the track counts.
                const std::vector<std::string>* line = &own[k];
                for (const Line& l : s->lines)
                    if (l.track == tracks[k].name) {
                        given.push_back(Tokens(l.notes));
                        line = &given.back();
                        break;
                    }
                p.lines.push_back(line);
                p.steps = std::max(p.steps, line->size());
            }
            // A bar count overrides the longest line: 2 bars of 4 beats with 4 steps each make 32
            // steps, and lines are repeated or cut to fit.
            if (s->bars > 0) p.steps = static_cast<size_t>(std::min(s->bars, 1024)) * stepsPerBar;
            parts.push_back(p);
        }
    }
    size_t steps = 0;
    const size_t maxSteps = static_cast<size_t>(kMaxSongSeconds / step);
    for (Part& p : parts) {
        // steps never exceeds maxSteps, so the subtraction cannot wrap. Once the limit is reached
        // the remaining parts get 0 steps.
        p.steps = std::min(p.steps, maxSteps - steps);
        steps += p.steps;
    }

    auto score = std::make_shared<MusicScore>();
    score->name = assetName().empty() ? "music" : assetName();
    score->sampleRate = rate;
    score->gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 1.0f;
    score->length = static_cast<uint32_t>(steps * step * rate);
    // No steps, for instance because no arranged name was found, still gives a finished score,
    // just without notes.
    if (score->length == 0) {
        score->Finish();
        return score;
    }
    // every note of the song: its track, pitch, length in steps and step
    struct Played {
        size_t track;
        float freq;
        // length is 0 on a track without sustain, so all its notes of one pitch share a buffer. at
        // counts steps from the start of the song.
        size_t length, at;
    };
    std::vector<Played> played;
    size_t partStart = 0;
    for (const Part& p : parts) {
        for (size_t k = 0; k < trackCount; ++k) {
            const std::vector<std::string>& line = *p.lines[k];
            if (line.empty()) continue;
            for (size_t s = 0; s < p.steps; ++s) {
                // A line shorter than its part starts over.
                const std::string& tok = line[s % line.size()];
                // "x" plays the instrument at its own pitch.
                const float freq = tok == "x" ? tracks[k].instrument.frequency : NoteFrequency(tok);
                if (freq <= 0.0f) continue;
                // Each "-" that follows makes the note a step longer: "C4 - - ." gives 3. The
                // count carries on into the line's next repeat but stops at the end of the part.
                size_t length = 1;
                while (s + length < p.steps && line[(s + length) % line.size()] == "-") ++length;
                played.push_back({k, freq, tracks[k].sustain ? length : 0, partStart + s});
            }
        }
        partStart += p.steps;
    }

    // Each distinct note is rendered once. A sustained track whose slides do
    // not depend on a note's length renders a pitch once, for its longest
    // note; the shorter ones let go of it earlier (their release begins at
    // the end of their hold). Other tracks render by pitch and length.
    struct Release {
        std::shared_ptr<std::vector<float>> fall;
        size_t attackFrames = 0;
        float attack = 0.001f, decay = 0.003f;
    };
    std::vector<Release> releases(trackCount);
    std::vector<bool> letGo(trackCount, false);
    for (size_t k = 0; k < trackCount; ++k) {
        const SoundLayer& l = tracks[k].instrument;
        // Without a slide time, AddLayer stretches the slide over the whole note, so a long note's
        // beginning differs from a short one's and they cannot share a buffer.
        const bool slidesByLength = l.slide <= 0.0f && (l.endFrequency > 0.0f || l.endCutoff > 0.0f);
        letGo[k] = tracks[k].sustain && !slidesByLength;
        if (!letGo[k]) continue;
        Release& r = releases[k];
        r.attack = std::clamp(std::isfinite(l.attack) ? l.attack : 0.0f, 0.001f, 10.0f);
        r.decay = std::clamp(std::isfinite(l.decay) ? l.decay : 0.0f, 0.003f, 10.0f);
        const double decayStep = std::exp(-6.907755 / (r.decay * rate));  // -60 dB over the decay, as the synthesiser's
        // One factor per frame at the piece's rate, starting at 1. All buffers of the track share
        // this table.
        r.fall = std::make_shared<std::vector<float>>(static_cast<size_t>(r.decay * rate) + 2);
        for (size_t i = 0; i < r.fall->size(); ++i) (*r.fall)[i] = static_cast<float>(std::pow(decayStep, double(i)));
    }
    // Attack and hold together fill the note's steps, and the decay rings on after them: 2 steps
    // of 0.125 s with an attack of 0.05 s hold for 0.2 s. The -1 tells AddLayer to use the
    // instrument's own hold.
    auto holdOf = [&](size_t k, size_t length) {
        return tracks[k].sustain ? std::max(0.0f, length * step - tracks[k].instrument.attack) : -1.0f;
    };
    // the length each buffer is rendered for: the longest note of its pitch (let go) or its own
    std::map<std::tuple<size_t, float, size_t>, size_t> longest;
    for (const Played& n : played) {
        // A length of 0 in the key puts all notes of one pitch together. The lookup below must
        // build the key in the same way.
        size_t& most = longest[std::make_tuple(n.track, n.freq, letGo[n.track] ? 0 : n.length)];
        most = std::max(most, n.length);
    }
    std::map<std::tuple<size_t, float, size_t>, uint32_t> rendered;
    std::vector<float> note;
    for (const auto& [key, length] : longest) {
        const size_t k = std::get<0>(key);
        const float freq = std::get<1>(key);
        const SoundLayer& inst = tracks[k].instrument;
        const float hold = holdOf(k, length);
        SoundLayer l = inst;
        // Dropped so that the note sounds on its step.
        l.delay = 0.0f;
        const int stride = Stride(tracks[k].sampleRate, rate);
        const int noteRate = rate / stride;
        note.assign(static_cast<size_t>(std::min(l.End() + (hold > 0 ? hold : 0.0f), kMaxNoteSeconds) * noteRate) + 1,
                    0.0f);
        // The scale is relative to the instrument's pitch: for an instrument at 220 Hz, A4 gives
        // 2. AddLayer multiplies it back, moving the end pitch of a slide along with it.
        AudioSynth::AddLayer(l, note, freq / std::max(inst.frequency, 1.0f), hold, noteRate);
        MusicScore::Buffer b;
        b.stride = static_cast<uint32_t>(stride);
        b.samples.resize(note.size());
        for (size_t i = 0; i < note.size(); ++i) {
            const float v = std::clamp(std::isfinite(note[i]) ? note[i] : 0.0f, -1.0f, 1.0f) * 32767.0f;
            b.samples[i] = static_cast<int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
        }
        while (!b.samples.empty() && b.samples.back() == 0) b.samples.pop_back();  // the silent end is not kept
        if (letGo[k]) {
            // Counted in frames of the piece, not in the buffer's own samples, which are stride
            // frames apart.
            b.holdEnd = static_cast<uint32_t>((releases[k].attack + std::max(hold, 0.0f)) * rate);
            b.release = releases[k].fall;
        }
        // Must come before the push: the buffer count is the index the new one will get.
        rendered.emplace(key, static_cast<uint32_t>(score->buffers.size()));
        score->buffers.push_back(std::move(b));
    }
    for (const Played& n : played) {
        const uint32_t index = rendered.at(std::make_tuple(n.track, n.freq, letGo[n.track] ? 0 : n.length));
        MusicScore::Note out{static_cast<uint32_t>(n.at * step * rate), index};
        const MusicScore::Buffer& b = score->buffers[index];
        const Release& r = releases[n.track];
        if (letGo[n.track]) {
            const float hold = holdOf(n.track, n.length);
            const uint32_t releaseAt = static_cast<uint32_t>((r.attack + hold) * rate);
            // Only notes shorter than the rendered one are let go early. With steps of 0.125 s at
            // 44100, a 2-step note sharing a 4-step buffer is released near frame 11025 instead of
            // 22050. The longest note keeps the decay already in its buffer.
            if (releaseAt < b.holdEnd) {
                out.releaseAt = releaseAt;
                out.end = static_cast<uint32_t>((r.attack + hold + r.decay) * rate);
            }
        }
        // Notes are added part by part and track by track, so within a part they are not in order
        // of time.
        score->notes.push_back(out);
    }
    score->Finish();
    return score;
}

// Changes nothing and returns one sentence per problem; an empty list means none was found. It
// uses the same helpers and clamps as Make, so the rates it reports are those Make renders at.
std::vector<std::string> MusicDefinition::Check() const {
    std::vector<std::string> problems;
    if (tracks.size() > kMaxTracks) problems.push_back("has more than 16 tracks: the rest are not played");
    auto notes = [&](const std::string& where, const std::string& line) {
        for (const std::string& t : Tokens(line))
            if (t != "x" && t != "." && t != "-" && NoteFrequency(t) <= 0.0f)
                problems.push_back(where + ": '" + t + "' is not a note (it is a rest)");
    };
    const int rate = std::clamp(sampleRate, 8000, AudioSynth::kSampleRate);
    for (size_t k = 0; k < tracks.size(); ++k) {
        notes("track " + std::to_string(k), tracks[k].notes);
        const int own = tracks[k].sampleRate;
        // A difference of 1 is let through because the division drops fractions: a third of 32000
        // is 10666, and 10667 is accepted. Zero is not reported, as it means the piece's own rate.
        if (own != 0 && (own < 5000 || std::abs(rate / Stride(own, rate) - own) > 1))
            problems.push_back("track " + std::to_string(k) + ": sampleRate " + std::to_string(own) +
                               " is not the piece's " + std::to_string(rate) + " divided by 1 to 4 (5000 at least): " +
                               std::to_string(rate / Stride(own, rate)) + " is used");
    }
    for (const Section& s : sections)
        for (const Line& l : s.lines) {
            // Lines find their track by name, so a misspelt name leaves the line unused and the
            // track on its own notes.
            if (std::none_of(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == l.track; }))
                problems.push_back("section '" + s.name + "' names no track '" + l.track + "' (not played)");
            notes("section '" + s.name + "', " + l.track, l.notes);
        }
    for (const std::string& name : arrangement)
        if (std::none_of(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; }))
            problems.push_back("the arrangement names no section '" + name + "' (skipped)");
    return problems;
}

// Track, Line and Section are registered on their own because they are the element types of the
// lists registered further down.
FW_REFLECT(MusicDefinition::Track) {
    type.Field("name", &MusicDefinition::Track::name)
        .Field("instrument", &MusicDefinition::Track::instrument)
        .Field("notes", &MusicDefinition::Track::notes)
        .Field("sustain", &MusicDefinition::Track::sustain)
        .Field("sampleRate", &MusicDefinition::Track::sampleRate);
}

FW_REFLECT(MusicDefinition::Line) {
    type.Field("track", &MusicDefinition::Line::track).Field("notes", &MusicDefinition::Line::notes);
}

FW_REFLECT(MusicDefinition::Section) {
    type.Field("name", &MusicDefinition::Section::name)
        .Field("bars", &MusicDefinition::Section::bars)
        .Field("lines", &MusicDefinition::Section::lines);
}

// _score is left out: it is not part of the song's data but is made from these fields by OnLoaded.
FW_REFLECT(MusicDefinition) {
    type.Field("bpm", &MusicDefinition::bpm)
        .Field("stepsPerBeat", &MusicDefinition::stepsPerBeat)
        .Field("beatsPerBar", &MusicDefinition::beatsPerBar)
        .Field("gain", &MusicDefinition::gain)
        .Field("sampleRate", &MusicDefinition::sampleRate)
        .Field("tracks", &MusicDefinition::tracks)
        .Field("sections", &MusicDefinition::sections)
        .Field("arrangement", &MusicDefinition::arrangement);
}
