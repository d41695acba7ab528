#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"

/// Writes what the game plays into a WAV file (16-bit PCM, stereo,
/// 44.1 kHz) instead of a loudspeaker: each EndFrame mixes as many samples
/// as that much game time holds, so a run gives the same file every time,
/// however fast it ran.
class WavAudioBackend : public AudioBackend {
public:
    /// Opens path for writing; null with one log line when it cannot.
    static std::unique_ptr<WavAudioBackend> Open(const std::string& path);
    /// Completes the file (its header's lengths).
    ~WavAudioBackend() override;

    void Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) override;
    void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) override;
    void PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
    void EndFrame(float seconds) override;

    /// Also lists every sound asked for in a text file of labels (one line
    /// each: start and end in seconds of game time, tab-separated, and the
    /// clip's name; "not played: NAME" for a sound the mixer refused, "music:
    /// NAME" when the music changes), the label track of sound editors. False
    /// (logged) when the file cannot be written.
    bool WriteLabels(const std::string& path);

    AudioMixer& mixer() { return _mixer; }
    /// Stereo frames written so far.
    uint64_t framesWritten() const { return _frames; }

private:
    WavAudioBackend() = default;
    void WriteHeader();
    void Label(const AudioClip* clip, bool played, const char* prefix, const PlayOptions* options);

    std::FILE* _file = nullptr;
    std::FILE* _labels = nullptr;
    std::string _path;
    AudioMixer _mixer;
    double _seconds = 0.0;
    uint64_t _frames = 0;
    bool _failed = false;
    std::vector<int16_t> _buffer;
};
