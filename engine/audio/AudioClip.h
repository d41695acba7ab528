#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceId.h"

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

    /// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit
    /// float, mono or stereo. A file that cannot be read gives an empty clip
    /// and one log line.
    static AudioClip LoadWav(const std::string& path);
    /// The same from bytes in memory (name is used in the log line).
    static AudioClip FromWavBytes(const std::string& name, const uint8_t* data, size_t size);
    /// The clip as a 16-bit PCM WAV file.
    std::vector<uint8_t> ToWavBytes() const;

    bool empty() const { return samples.empty(); }

    std::string name;
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    int channels = 1;
    /// Key of the backend's copy (e.g. an OpenAL buffer). Edit the samples
    /// of a clip that was played only by assigning a new clip.
    ResourceId id;
};
