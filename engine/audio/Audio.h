#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class AudioClip;
class MusicScore;

/// How one sound is played, beyond its clip and place.
struct PlayOptions {
    /// Relative volume: 1 is the clip's own level, 2 twice as loud.
    float volume = 1.0f;
    /// Playback rate: 1 the clip's own pitch, 2 an octave up.
    float pitch = 1.0f;
    /// Each play is up to this many semitones higher or lower, at random
    /// (drawn from the sound stream, so the game's random draws never change).
    float pitchVariation = 0.0f;
    /// Copies of this clip that may start in one frame (0: any number).
    int maxPerFrame = 0;
    /// How far the music is lowered while this sound plays: 0 not at all,
    /// 1 to silence.
    float duck = 0.0f;
    /// False: heard at full level in the middle, wherever it is.
    bool spatial = true;
};

/// Where sounds are played. The desktop and web shells install a real one;
/// without it sounds are dropped silently; tests install a recording one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Plays clip once at a world position.
    virtual void Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) = 0;
    /// The same for a clip that the backend may keep instead of copying.
    virtual void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) {
        Play(*clip, position, options);
    }
    /// Plays score as the music from now on, looping (null: the music fades out).
    virtual void PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) {}
    /// Listener placement (the camera), once per frame.
    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) {}
    /// A frame of seconds has ended: live backends keep their stream fed,
    /// recording ones mix that much of game time.
    virtual void EndFrame(float seconds) {}
};

/// Keeps every play request (tests read them back).
class RecordingAudioBackend : public AudioBackend {
public:
    struct Play_ {
        std::string clip;
        Vector3 position;
        float volume;
        float pitch = 1.0f;
        /// Up to this many semitones higher or lower, at random.
        float pitchVariation = 0.0f;
        float duck = 0.0f;
        bool spatial = true;
    };
    using AudioBackend::Play;
    void Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) override;
    void PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) override;
    std::vector<Play_> plays;
    /// Name of the music asked for last (empty: none or stopped).
    std::string music;
};

/// One-shot sounds and the music.
struct Audio {
    /// Plays clip once at position (a null clip is ignored).
    static void PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1.0f);
    static void Play(const AudioClip* clip, Vector3 position, const PlayOptions& options);
    /// The same for a clip held by an asset: the backend keeps it, no copy.
    static void Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options);
    /// Plays score as the music, looping (null: stops it with a short fade).
    static void PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume = 1.0f);
    static void SetListener(Vector3 position, Vector3 forward, Vector3 up);
    /// Called by the shells after each frame, with the frame's length in s.
    static void EndFrame(float seconds);
    /// Installs the backend (null: sounds are dropped). Returns the old one.
    static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* backend();
};
