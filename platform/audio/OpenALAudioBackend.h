#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"

/// Plays the game's mix through OpenAL (OpenAL Soft on the desktop,
/// Emscripten's OpenAL over Web Audio in the browser): the engine's mixer
/// renders the sounds and the music, and one streaming source plays its
/// blocks, kept a few blocks ahead at every EndFrame.
class OpenALAudioBackend : public AudioBackend {
public:
    /// Opens the default device; null with a log line when there is none
    /// (machines without sound, CI without ALSOFT_DRIVERS=null).
    static std::unique_ptr<OpenALAudioBackend> Create();
    ~OpenALAudioBackend() override;

    void Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) override;
    void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) override;
    void PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
    void EndFrame(float seconds) override;

    /// Sounds playing right now (tests and the debug overlay).
    int PlayingCount() const { return _mixer.VoiceCount(); }
    /// Plays accepted since creation.
    int playCount() const { return _mixer.startedCount(); }
    /// Blocks handed to the device since creation.
    int blocksQueued() const { return _blocks; }
    AudioMixer& mixer() { return _mixer; }

private:
    OpenALAudioBackend() = default;
    /// Mixes and queues a block into each buffer the device has played.
    void Pump();
    void Queue(uint32_t buffer);

    void* _device = nullptr;
    void* _context = nullptr;
    uint32_t _source = 0;
    std::vector<uint32_t> _buffers;
    std::vector<int16_t> _block;
    AudioMixer _mixer;
    int _blocks = 0;
};
