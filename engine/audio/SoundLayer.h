#pragma once
#include <cstdint>

/// One voice of a synthesised sound: an oscillator or noise, its pitch
/// slide, its level envelope and its filter. Layers of a sound play
/// together; a music track plays its instrument layer once per note.
struct SoundLayer {
    enum class Wave : int32_t { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };
    enum class Filter : int32_t { None = 0, LowPass = 1, HighPass = 2, BandPass = 3 };

    Wave wave = Wave::Sine;
    /// Pitch at the start, in Hz (noise ignores it).
    float frequency = 440.0f;
    /// Pitch at the end of the slide, in Hz; 0 keeps the start pitch. The
    /// slide is exponential (even steps in semitones).
    float endFrequency = 0.0f;
    /// Seconds the pitch and cutoff slides take; 0: the layer's whole length.
    float slide = 0.0f;
    /// Seconds from the sound's start to this layer's start.
    float delay = 0.0f;
    /// Seconds of linear rise to full level.
    float attack = 0.005f;
    /// Seconds at full level after the rise.
    float hold = 0.0f;
    /// Seconds from full level down to silence (-60 dB, exponential).
    float decay = 0.2f;
    /// Peak level, 0..1.
    float volume = 0.5f;
    /// Share of each period a square wave is high, 0.05..0.95.
    float pulseWidth = 0.5f;
    /// Pitch wobble: rate in Hz and depth in semitones (0: none).
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    /// Level wobble: rate in Hz and depth 0..1 (0: none).
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
    Filter filter = Filter::None;
    /// Filter corner in Hz at the start and at the end of the slide (0:
    /// keeps the start), and its resonance (0.5 soft .. 8 ringing).
    float cutoff = 2000.0f;
    float endCutoff = 0.0f;
    float resonance = 0.707f;
    /// Seed of the noise, so that two noise layers can differ.
    int seed = 1;

    /// Seconds from the sound's start to this layer's end.
    float End() const { return delay + attack + hold + decay; }
};
