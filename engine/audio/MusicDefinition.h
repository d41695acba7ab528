#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundLayer.h"
#include "engine/audio/Synthesised.h"
#include "engine/data/DataAsset.h"

/// A piece of music kept as data ("Music/Road"): tracks of notes on a grid
/// of steps, each played by its instrument layer. Without sections the
/// tracks' own lines make one loop, as long as the longest. With sections,
/// the song is its arrangement: named sections one after the other, each a
/// number of bars in which a track plays the line the section gives it, or
/// else its own line (a track's "." rests through a section: a break).
/// Each distinct note (instrument, pitch, length) is rendered once into a
/// MusicScore, which the mixer sequences as it plays: in the background from
/// when the asset loads, or when the score is first asked for.
class MusicDefinition : public DataAsset {
public:
    struct Track {
        /// How sections name the track ("lead", "bass").
        std::string name;
        /// The sound of one note: its pitch is the note's; noise plays as is.
        SoundLayer instrument;
        /// One token per step, separated by spaces: a note ("C4", "F#3",
        /// "Bb2"), "x" (the instrument's own pitch), "." (rest) or "-"
        /// (the note before goes on). "|" between bars is ignored. A line
        /// shorter than its loop or section repeats from the start.
        std::string notes;
        /// Samples per second of this track's notes: 0 the piece's; a half or a
        /// quarter of it (5000 at least) for a deep or soft track keeps that
        /// share of the memory.
        int sampleRate = 0;
        /// True: a note sounds for as long as it is written (its layer's hold
        /// is the note's length); false: each note plays its layer's own
        /// envelope.
        bool sustain = false;
    };
    /// What one track plays in a section.
    struct Line {
        std::string track;
        std::string notes;
    };
    struct Section {
        std::string name;
        /// Length in bars (0: as long as its longest line, its own or a track's).
        int bars = 0;
        std::vector<Line> lines;
    };

    /// Beats per minute, steps of the grid per beat, beats per bar.
    float bpm = 112.0f;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    /// Level of the whole piece.
    float gain = 1.0f;
    /// Samples per second of the notes, 8000..44100: a music bed's highs are
    /// soft, so half the game's rate keeps it at half the memory.
    int sampleRate = 22050;
    std::vector<Track> tracks;
    std::vector<Section> sections;
    /// Names of sections in playing order (empty: every section once, in order).
    std::vector<std::string> arrangement;

    /// The piece, ready to play (empty without notes).
    const MusicScore& score() const { return *_score.Get(); }
    const std::shared_ptr<const MusicScore>& sharedScore() const { return _score.Get(); }
    /// Renders the piece again, now (after changing it in code).
    void Render() { _score = Synthesised<MusicScore>(Make()); }
    /// Replaces the piece by a clip played as one loop (tests).
    void SetClip(const AudioClip& clip) { _score = Synthesised<MusicScore>(MusicScore::FromClip(clip)); }

    void OnLoaded() override;
    std::vector<std::string> Check() const override;

    /// Seconds of one step.
    float StepSeconds() const;
    /// Frequency in Hz of a note name ("A4" is 440), or 0 when it is none.
    static float NoteFrequency(const std::string& note);

private:
    std::shared_ptr<const MusicScore> Make() const;

    Synthesised<MusicScore> _score{std::make_shared<const MusicScore>()};
};
