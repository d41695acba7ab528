#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

/// Small sound generator for the game's cues (no recorded sound files are
/// shipped): tones, sweeps and noise bursts with a short attack and an
/// exponential decay, mono 16-bit at 44.1 kHz.
struct AudioSynth {
    enum class Wave { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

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
};
