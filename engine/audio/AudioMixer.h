#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/math/Vector3.h"

class AudioClip;
class MusicScore;

/// The game's own mixer: every sound and the music into one stereo
/// stream of 16-bit samples at 44.1 kHz, the same for the loudspeaker and
/// for a recording; the music is sequenced from its score's notes as it
/// plays, frame for frame the same in every run. It keeps
/// - a voice limit: a new sound past it takes the place of the quietest
///   playing one (its level by distance, lowered by how far it has played;
///   the oldest of equals), or is dropped when it would be quieter still;
/// - a copy limit: a clip starts at most PlayOptions::maxPerFrame times
///   between two NewFrame calls (a volley of arrows is a few sounds), each
///   copy after the first 12 ms later and 3 dB quieter than the one before;
/// - no clicks: a sound fades in over 1.5 ms, a sound cut off fades out over
///   6 ms, the music over 0.4 s, and a limiter that looks 1.45 ms ahead
///   lowers the gain smoothly before a peak instead of at it;
/// - ducking: the music is lowered while sounds with a duck share play.
/// Sounds are placed by their distance from the listener (full level up to
/// 16 units, a third at 80) and their side.
/// Single-threaded: Play and Mix are called from the same thread.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    /// Level of the whole mix (+3 dB): a level played by the bot comes out
    /// at -17 to -19 LUFS, near other phone apps, with the limiter at work
    /// on 1 to 2 % of it (README, Sound).
    static constexpr float kMasterGain = 1.41f;

    explicit AudioMixer(int voiceLimit = 24);

    /// Starts clip once; false when it is not played (empty or unplayable
    /// clip, copy limit reached, or quieter than every voice at the limit).
    bool Play(const AudioClip& clip, Vector3 position, const PlayOptions& options);
    /// The same without a copy: the mixer holds the clip while it plays.
    bool Play(std::shared_ptr<const AudioClip> clip, Vector3 position, const PlayOptions& options);
    /// Plays score as the music, looping (fading in; the one before fades
    /// out). The same score again keeps its place; null fades the music out.
    void PlayMusic(std::shared_ptr<const MusicScore> score, float volume);
    /// Loops clip (mixed down to mono) as the music, each call a new piece (tests).
    void PlayMusic(const AudioClip* clip, float volume);
    void SetListener(Vector3 position, Vector3 forward, Vector3 up);
    /// A new game frame: the copy limits count again from zero.
    void NewFrame();
    /// Mixes the next frames into out: 2 × frames samples, left then right.
    void Mix(int16_t* out, size_t frames);

    /// Sounds playing now (not counting those fading out after a cut).
    int VoiceCount() const;
    int voiceLimit() const { return _voiceLimit; }
    /// Sounds started, cut off to make room, and not started, since creation.
    int startedCount() const { return _started; }
    int stolenCount() const { return _stolen; }
    int droppedCount() const { return _dropped; }
    /// Level the last sound started at: its volume after placing by distance.
    float lastLevel() const { return _lastLevel; }
    /// Current share of the music's level left by ducking, 0..1.
    float musicDuck() const { return _duckGain; }
    bool musicPlaying() const { return _music.score != nullptr; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in the clip's frames
        double step = 1.0;      // clip frames per output frame
        float gainLeft = 1.0f, gainRight = 1.0f;
        float level = 1.0f;  // for choosing a voice to cut
        float fade = 0.0f;
        float fadeStep = 0.0f;  // per output frame: up while starting, down once cut
        float duck = 0.0f;
        bool stopping = false;
        uint32_t wait = 0;  // output frames before it starts
        uint64_t order = 0;
    };
    struct Music {
        std::shared_ptr<const MusicScore> score;
        uint64_t frame = 0;     // the score's frame the block starts at (counting every time round)
        double position = 0.0;  // past it, in the score's frames
        float volume = 1.0f;
        float fade = 0.0f;
        float fadeStep = 0.0f;
    };

    std::shared_ptr<const AudioClip> Copy(const AudioClip& clip);
    void Place(Voice& v, Vector3 position, const PlayOptions& options) const;
    /// Adds a voice's next frames into the float buffer; false once it ended.
    static bool AddVoice(Voice& v, float* mix, size_t frames);
    /// Adds the music's next frames: its score sequenced into _song at the
    /// score's rate, then brought to the mix's rate.
    void AddMusic(Music& m, float* mix, size_t frames);

    int _voiceLimit;
    std::vector<Voice> _voices;
    Music _music, _previousMusic;
    Vector3 _listener = Vector3::zero();
    Vector3 _right = Vector3::right();
    std::unordered_map<uint64_t, std::shared_ptr<const AudioClip>> _clips;  // our copies, by clip id
    /// Clips started this frame and how often (a few each frame: searched in order, no allocation).
    std::vector<std::pair<uint64_t, int>> _startsThisFrame;
    int& StartsThisFrame(uint64_t clip);
    std::vector<float> _mix, _duck, _song;
    float _duckGain = 1.0f;
    float _lastLevel = 0.0f;
    /// The limiter looks this many frames ahead (1.45 ms): the mix leaves
    /// that much later, and the gain is down before a peak arrives.
    static constexpr int kLookAhead = 64;
    /// Scales the next frame (in place) under the ceiling: returns it delayed by kLookAhead.
    void Limit(float frame[2]);
    float _limiter = 1.0f;
    float _dcIn[2] = {0.0f, 0.0f}, _dcOut[2] = {0.0f, 0.0f};
    // the limiter's state: the frames held back, the gains they need (a
    // falling run of the smallest of the window: index and gain), and the
    // window's smallest gains, summed for a smooth ramp
    float _delay[2 * kLookAhead] = {};
    int _delayAt = 0;
    int _minIndex[kLookAhead + 1] = {};
    float _minGain[kLookAhead + 1] = {};
    int _minHead = 0, _minSize = 0;
    int _frameIndex = 0;
    float _ramp[kLookAhead] = {};
    double _rampSum = kLookAhead;
    int _rampAt = 0;
    uint64_t _order = 0;
    int _started = 0, _stolen = 0, _dropped = 0;
};
