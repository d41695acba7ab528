#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class AudioClip;

/// Where sounds are played. The desktop and web shells install a real one;
/// without it sounds are dropped silently; tests install a recording one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Plays clip once at a world position with volume 0..1.
    virtual void Play(const AudioClip& clip, Vector3 position, float volume) = 0;
    /// Listener placement (the camera), once per frame.
    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) {}
};

/// Keeps every play request (tests read them back).
class RecordingAudioBackend : public AudioBackend {
public:
    struct Play_ {
        std::string clip;
        Vector3 position;
        float volume;
    };
    void Play(const AudioClip& clip, Vector3 position, float volume) override;
    std::vector<Play_> plays;
};

/// One-shot sounds.
struct Audio {
    /// Plays clip once at position (a null clip is ignored).
    static void PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1.0f);
    static void SetListener(Vector3 position, Vector3 forward, Vector3 up);
    /// Installs the backend (null: sounds are dropped). Returns the old one.
    static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* backend();
};
