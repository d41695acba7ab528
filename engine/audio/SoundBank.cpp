/*
 * Finds the sound or the piece of music that a game event plays, falling back from the name of a
 * kind to that of its event. OnLoaded builds an index of the sounds sorted by event, which Find
 * searches by halves; FindMusic walks its list in order. SampleBytes and Check go over both lists,
 * and the blocks at the end bind field names to members.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>

#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/data/Reflect.h"

PlayOptions SoundBank::Sound::Options() const {
    PlayOptions o;
    o.volume = volume;
    o.maxPerFrame = maxPerFrame;
    o.pitchVariation = pitchVariation;
    o.duck = duck;
    o.spatial = spatial;
    return o;
}

// Sorts indices, not the sounds, so the list keeps its authored order: events "Hit", "Bow" give
// _byName {1, 0}. The sort is stable so that of two entries with one event the earlier stays in
// front, where lower_bound lands, just as the plain scan would pick it.
void SoundBank::OnLoaded() {
    _byName.resize(sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) _byName[i] = i;
    std::stable_sort(_byName.begin(), _byName.end(),
                     [this](size_t a, size_t b) { return sounds[a].event < sounds[b].event; });
}

// The pointer returned points into sounds, so it holds only until that vector changes.
const SoundBank::Sound* SoundBank::Find(std::string_view event) const {
    const bool indexed = _byName.size() == sounds.size();  // a bank filled in code is searched in order
    for (int tries = 0; tries < 2; ++tries) {
        if (indexed) {
            auto it = std::lower_bound(_byName.begin(), _byName.end(), event,
                                       [this](size_t i, std::string_view e) { return sounds[i].event < e; });
            if (it != _byName.end() && sounds[*it].event == event) return &sounds[*it];
        } else {
            for (const Sound& s : sounds)
                if (s.event == event) return &s;
        }
        // One suffix is dropped, once: "TrapSprung.SpikesTrap" is tried whole, then as
        // "TrapSprung", while "A.B.C" ends at "A.B" and never reaches "A".
        const size_t dot = event.rfind('.');
        if (dot == std::string_view::npos) break;
        event = event.substr(0, dot);
    }
    return nullptr;
}

const SoundBank::Music* SoundBank::FindMusic(std::string_view event) const {
    for (int tries = 0; tries < 2; ++tries) {
        for (const Music& m : music)
            if (m.event == event) return &m;
        const size_t dot = event.rfind('.');
        if (dot == std::string_view::npos) break;
        event = event.substr(0, dot);
    }
    return nullptr;
}

// Asking for a clip or a score makes it on this thread, or waits for it, if it is not ready yet.
size_t SoundBank::SampleBytes() const {
    size_t bytes = 0;
    std::vector<const void*> seen;  // a sound named by two events counts once
    auto add = [&](const void* key, size_t b) {
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(key);
        bytes += b;
    };
    for (const Sound& s : sounds)
        if (s.sound) add(s.sound.Get(), s.sound->clip().samples.size() * sizeof(int16_t));
    for (const Music& m : music)
        if (m.music) add(m.music.Get(), m.music->score().SampleBytes());
    return bytes;
}

std::vector<std::string> SoundBank::Check() const {
    std::vector<std::string> problems;
    std::vector<std::string> names;
    for (const Sound& s : sounds) {
        if (s.event.empty()) problems.push_back("a sound without an event name");
        if (!s.sound) problems.push_back("event '" + s.event + "' has no sound");
        if (std::find(names.begin(), names.end(), s.event) != names.end())
            problems.push_back("event '" + s.event + "' is listed twice (the first is played)");
        names.push_back(s.event);
    }
    for (const Music& m : music)
        if (!m.music) problems.push_back("music '" + m.event + "' has no loop");
    return problems;
}

FW_REFLECT(SoundBank::Sound) {
    type.Field("event", &SoundBank::Sound::event)
        .Field("sound", &SoundBank::Sound::sound)
        .Field("volume", &SoundBank::Sound::volume)
        .Field("maxPerFrame", &SoundBank::Sound::maxPerFrame)
        .Field("pitchVariation", &SoundBank::Sound::pitchVariation)
        .Field("duck", &SoundBank::Sound::duck)
        .Field("spatial", &SoundBank::Sound::spatial);
}

FW_REFLECT(SoundBank::Music) {
    type.Field("event", &SoundBank::Music::event)
        .Field("music", &SoundBank::Music::music)
        .Field("volume", &SoundBank::Music::volume);
}

// _byName is left out because OnLoaded derives it from sounds.
FW_REFLECT(SoundBank) { type.Field("sounds", &SoundBank::sounds).Field("music", &SoundBank::music); }
