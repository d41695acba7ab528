/*
 * Renders a cue sample by sample into a mono clip: a running phase drives the waveform, an
 * envelope shapes it and the result is rounded to 16 bits. Tone only fills in Settings and hands
 * them to Make, so the clamping there covers both. No state outlives a call.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

AudioClip AudioSynth::Make(const std::string& name, const Settings& s) {
    const int rate = std::clamp(s.sampleRate, 8000, 96000);
    const float seconds = std::clamp(s.seconds, 0.0f, 10.0f);
    const size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(n);
    double phase = 0.0;
    uint32_t noise = 0x9E3779B9u;  // fixed seed: the same cue sounds the same every run
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        // Reaches 1 exactly at the last sample; a one-sample clip would otherwise divide by zero.
        float u = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
        float freq = s.startFrequency + (s.endFrequency - s.startFrequency) * u;
        // Phase counts cycles and is summed per sample, so a sweep bends the pitch without jumps.
        // A steady 441 Hz at 44100 Hz adds 0.01 each time.
        phase += freq / rate;
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (s.wave) {
            case Wave::Sine: v = std::sin(static_cast<float>(phase) * 6.2831853f); break;
            case Wave::Square: v = phase < 0.5 ? 1.0f : -1.0f; break;
            case Wave::Triangle: v = 4.0f * std::fabs(static_cast<float>(phase) - 0.5f) - 1.0f; break;
            case Wave::Saw: v = 2.0f * static_cast<float>(phase) - 1.0f; break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // The low 16 bits, 0 to 65535, map onto -1 to 1.
                v = (noise & 0xFFFF) / 32767.5f - 1.0f;
                break;
        }
        float env = s.attack > 0.0f ? std::min(1.0f, t / s.attack) : 1.0f;
        if (s.decay > 0.0f) env *= std::exp(-t / s.decay);
        // a few ms of fade at the end so the clip never clicks off
        float tail = (seconds - t) / 0.004f;
        if (tail < 1.0f) env *= std::max(0.0f, tail);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v * env * volume, -1.0f, 1.0f) * 32767.0f));
    }
    return AudioClip(name, std::move(out), rate, 1);
}

AudioClip AudioSynth::Tone(const std::string& name, float frequency, float seconds, Wave wave) {
    Settings s;
    s.wave = wave;
    s.startFrequency = s.endFrequency = frequency;
    s.seconds = seconds;
    return Make(name, s);
}
