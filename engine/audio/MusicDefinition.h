#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLayer.h"
#include "engine/data/DataAsset.h"

/// A music loop kept as data ("Music/Meadow"): tracks of notes on a grid of
/// steps, each played by its instrument layer. It is rendered into one
/// seamless loop when the asset is loaded (tails of the last notes wrap
/// round into the start).
class MusicDefinition : public DataAsset {
public:
    struct Track {
        /// The sound of one note: its pitch is the note's; noise plays as is.
        SoundLayer instrument;
        /// One token per step, separated by spaces: a note ("C4", "F#3",
        /// "Bb2"), "x" (the instrument's own pitch), "." (rest) or "-"
        /// (the note before goes on). "|" between bars is ignored. A track
        /// shorter than the loop repeats.
        std::string notes;
        /// True: a note sounds for as long as it is written (its layer's hold
        /// is the note's length); false: each note plays its layer's own
        /// envelope.
        bool sustain = false;
    };

    /// Beats per minute, and steps of the grid per beat.
    float bpm = 112.0f;
    int stepsPerBeat = 4;
    /// Level of the whole loop.
    float gain = 1.0f;
    std::vector<Track> tracks;

    /// The rendered loop (empty without notes).
    const AudioClip& clip() const { return *_clip; }
    /// The same, for backends that keep it while it plays.
    const std::shared_ptr<const AudioClip>& sharedClip() const { return _clip; }
    void Render();
    /// Replaces the loop by one made elsewhere (tests).
    void SetClip(AudioClip clip) { _clip = std::make_shared<const AudioClip>(std::move(clip)); }

    void OnLoaded() override;
    std::vector<std::string> Check() const override;

    /// Seconds of one step.
    float StepSeconds() const;
    /// Frequency in Hz of a note name ("A4" is 440), or 0 when it is none.
    static float NoteFrequency(const std::string& note);

private:
    std::shared_ptr<const AudioClip> _clip = std::make_shared<const AudioClip>();
};
