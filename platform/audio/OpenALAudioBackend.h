#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

/// Plays clips through OpenAL Soft: one buffer per clip (uploaded on first
/// play), a small pool of sources, the listener at the camera.
class OpenALAudioBackend : public AudioBackend {
public:
    /// Opens the default device; null with a log line when there is none
    /// (machines without sound, CI without ALSOFT_DRIVERS=null).
    static std::unique_ptr<OpenALAudioBackend> Create();
    ~OpenALAudioBackend() override;

    void Play(const AudioClip& clip, Vector3 position, float volume) override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;

    /// Sources playing right now (tests and the debug overlay).
    int PlayingCount() const;
    /// Plays accepted since creation.
    int playCount() const { return _plays; }

private:
    OpenALAudioBackend() = default;
    uint32_t BufferFor(const AudioClip& clip);

    void* _device = nullptr;
    void* _context = nullptr;
    std::unordered_map<uint64_t, uint32_t> _buffers;
    std::vector<uint32_t> _sources;
    size_t _nextSource = 0;
    int _plays = 0;
};
