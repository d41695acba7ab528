#include "engine/audio/MusicDefinition.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/AudioSynth.h"
#include "engine/data/Reflect.h"

namespace {

constexpr float kMaxLoopSeconds = 30.0f;
// beyond these a loop would take seconds to render at start-up
constexpr size_t kMaxTracks = 16;
constexpr float kMaxNoteSeconds = 8.0f;

std::vector<std::string> Tokens(const std::string& notes) {
    std::vector<std::string> out;
    std::istringstream in(notes);
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

}  // namespace

float MusicDefinition::NoteFrequency(const std::string& note) {
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0.0f;
    const char letter = static_cast<char>(note[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0.0f;
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, fromA4 / 12.0f);
}

float MusicDefinition::StepSeconds() const {
    const float beats = std::clamp(std::isfinite(bpm) ? bpm : 112.0f, 30.0f, 300.0f);
    return 60.0f / beats / std::clamp(stepsPerBeat, 1, 16);
}

void MusicDefinition::OnLoaded() { Render(); }

void MusicDefinition::Render() {
    const float step = StepSeconds();
    std::vector<std::vector<std::string>> tokens;
    size_t steps = 0;
    for (const Track& t : tracks) {
        tokens.push_back(Tokens(t.notes));
        steps = std::max(steps, tokens.back().size());
    }
    steps = std::min(steps, static_cast<size_t>(kMaxLoopSeconds / step));
    const size_t n = static_cast<size_t>(steps * step * AudioSynth::kSampleRate);
    std::vector<float> loop(n);
    std::vector<float> note;
    for (size_t k = 0; k < std::min(tracks.size(), kMaxTracks) && n > 0; ++k) {
        const std::vector<std::string>& line = tokens[k];
        if (line.empty()) continue;
        const SoundLayer& inst = tracks[k].instrument;
        for (size_t s = 0; s < steps; ++s) {
            const std::string& tok = line[s % line.size()];
            float freq = tok == "x" ? inst.frequency : NoteFrequency(tok);
            if (freq <= 0.0f) continue;
            size_t length = 1;
            while (s + length < steps && line[(s + length) % line.size()] == "-") ++length;
            const float hold = tracks[k].sustain ? std::max(0.0f, length * step - inst.attack) : -1.0f;
            SoundLayer l = inst;
            l.delay = 0.0f;
            note.assign(static_cast<size_t>(std::min(l.End() + (hold > 0 ? hold : 0.0f), kMaxNoteSeconds) *
                                            AudioSynth::kSampleRate) + 1, 0.0f);
            AudioSynth::AddLayer(l, note, freq / std::max(inst.frequency, 1.0f), hold);
            const size_t at = static_cast<size_t>(s * step * AudioSynth::kSampleRate);
            // into the loop, the part past its end round into its start
            for (size_t i = 0, k = at % n; i < note.size(); ++i) {
                loop[k] += note[i];
                if (++k == n) k = 0;
            }
        }
    }
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 1.0f;
    for (float& v : loop) v *= g;
    _clip = std::make_shared<const AudioClip>(AudioSynth::ToClip(assetName().empty() ? "music" : assetName(), loop));
}

std::vector<std::string> MusicDefinition::Check() const {
    std::vector<std::string> problems;
    if (tracks.size() > kMaxTracks) problems.push_back("has more than 16 tracks: the rest are not played");
    for (size_t k = 0; k < tracks.size(); ++k)
        for (const std::string& t : Tokens(tracks[k].notes))
            if (t != "x" && t != "." && t != "-" && NoteFrequency(t) <= 0.0f)
                problems.push_back("track " + std::to_string(k) + ": '" + t + "' is not a note (it is a rest)");
    return problems;
}

FW_REFLECT(MusicDefinition::Track) {
    type.Field("instrument", &MusicDefinition::Track::instrument)
        .Field("notes", &MusicDefinition::Track::notes)
        .Field("sustain", &MusicDefinition::Track::sustain);
}

FW_REFLECT(MusicDefinition) {
    type.Field("bpm", &MusicDefinition::bpm)
        .Field("stepsPerBeat", &MusicDefinition::stepsPerBeat)
        .Field("gain", &MusicDefinition::gain)
        .Field("tracks", &MusicDefinition::tracks);
}
