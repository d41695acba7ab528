#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/data/DataAsset.h"

class SoundDefinition;
class MusicDefinition;

/// Which sound each game event makes ("Data/Audio/SoundBank"): the event's
/// name, the sound, and how it plays. Game code names events; authors choose
/// and tune their sounds here. Events that differ by kind are named
/// "Event.Kind" ("TrapSprung.SpikesTrap"); a kind without an entry of its
/// own plays the event's ("TrapSprung").
class SoundBank : public DataAsset {
public:
    struct Sound {
        std::string event;
        AssetRef<SoundDefinition> sound;
        /// Relative volume (1: the sound's own level; 0 silences the event).
        float volume = 1.0f;
        /// Copies that may start in one frame (0: any number).
        int maxPerFrame = 2;
        /// Random pitch change of each play, up to this many semitones.
        float pitchVariation = 0.0f;
        /// How far the music is lowered while it plays, 0..1.
        float duck = 0.0f;
        /// False: heard in the middle at full level (screens, cues).
        bool spatial = true;

        PlayOptions Options() const;
    };
    struct Music {
        std::string event;
        AssetRef<MusicDefinition> music;
        float volume = 0.5f;
    };

    std::vector<Sound> sounds;
    std::vector<Music> music;

    /// The entry of event, else of the part before its last '.', else null.
    const Sound* Find(std::string_view event) const;
    /// The same for a piece of music ("Music.snow", else "Music").
    const Music* FindMusic(std::string_view event) const;

    /// Every sound and piece the bank names, rendered (bytes of samples kept).
    size_t SampleBytes() const;

    void OnLoaded() override;
    std::vector<std::string> Check() const override;

private:
    std::vector<size_t> _byName;  // indices of sounds, sorted by event
};
