#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A sound in memory: 16-bit PCM, interleaved channels.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
        : name(std::move(name)), samples(std::move(samples)), sampleRate(sampleRate), channels(channels) {}

    /// Duration in seconds.
    float length() const {
        return (sampleRate > 0 && channels > 0) ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }

    std::string name;
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    int channels = 1;
    /// Opaque handle of the backend's copy (e.g. an OpenAL buffer), 0 until uploaded.
    mutable uint32_t backendHandle = 0;
};
