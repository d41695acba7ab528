#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLayer.h"

/// The game's sound generator (no recorded sound files are shipped): band-
/// limited oscillators and noise, pitch slides, envelopes and resonant
/// filters, rendered into mono 16-bit clips at 44.1 kHz.
struct AudioSynth {
    using Wave = SoundLayer::Wave;
    static constexpr int kSampleRate = 44100;

    /// A single tone or sweep (tests and quick cues).
    struct Settings {
        Wave wave = Wave::Sine;
        /// Start and end pitch in Hz (equal for a steady tone).
        float startFrequency = 440.0f;
        float endFrequency = 440.0f;
        float seconds = 0.2f;
        /// Peak level 0..1.
        float volume = 0.6f;
        /// Rise time in seconds.
        float attack = 0.005f;
        /// Level falls to about 1/e after this many seconds (0: no decay).
        float decay = 0.08f;
        int sampleRate = 44100;
    };

    static AudioClip Make(const std::string& name, const Settings& settings);
    static AudioClip Tone(const std::string& name, float frequency, float seconds, Wave wave = Wave::Sine);

    /// Adds layer into out (float samples at kSampleRate, from the sound's
    /// start), cut off where out ends. frequencyScale multiplies both pitches
    /// (a music note); hold, when not negative, replaces the layer's own.
    static void AddLayer(const SoundLayer& layer, std::vector<float>& out, float frequencyScale = 1.0f,
                         float hold = -1.0f);
    /// Float samples (-1..1, softly limited above 0.9) to a clip.
    static AudioClip ToClip(const std::string& name, const std::vector<float>& samples);
};
