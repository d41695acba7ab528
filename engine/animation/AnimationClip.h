#pragma once
#include <string>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// The keys of one bone of a clip. The bone is named by its path below the
/// animator's object ("Hips/Torso/ArmL"). All key lists share the times in
/// `times`; a list left empty leaves that part of the bone at its rest pose.
/// Values are relative to the rest pose the bone has in its template:
/// positions are offsets added to it, rotations (Euler degrees) turn it
/// further, scales multiply it.
struct BoneTrack {
    std::string path;
    /// Seconds, ascending, within the clip's length.
    std::vector<float> times;
    std::vector<Vector3> positions;
    std::vector<Vector3> rotations;
    std::vector<Vector3> scales;
    /// rotations turned into quaternions once, when the clip is loaded
    /// (sampling falls back to turning them each time while the two lists
    /// differ in length, as for a clip built in code).
    std::vector<Quaternion> rotationKeys;
    /// what slerping from each of those keys to the next needs of the two
    /// keys alone, worked out with them (one fewer than the keys)
    std::vector<Quaternion::SlerpSpan> rotationSpans;
};

/// A named moment of a clip: the animator calls the method `function`
/// (without a parameter) on the components of its object that have one.
struct AnimationEvent {
    /// Seconds into the clip.
    float time = 0.0f;
    std::string function;
};

/// A keyframed bone animation (data asset).
class AnimationClip : public DataAsset {
public:
    /// Seconds of one pass (at least 1e-3 when sampled).
    float length = 1.0f;
    /// Plays round and round; otherwise it holds its last pose.
    bool loop = true;
    /// Eases in and out of every key (smoothstep between keys); otherwise
    /// values change at a constant rate between keys.
    bool smooth = true;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;

    /// The length used for playback (never zero).
    float duration() const { return length > 1e-3f ? length : 1e-3f; }
    /// Local time of the clip at state time seconds: wraps when looping,
    /// clamps to the length otherwise.
    float LocalTime(float seconds) const;

    /// Relative values of a track at clip time t (false: the track has no
    /// such keys). A track whose key lists do not match its times is
    /// sampled as far as both go.
    bool SamplePosition(const BoneTrack& track, float t, Vector3& out) const;
    bool SampleRotation(const BoneTrack& track, float t, Quaternion& out) const;
    bool SampleScale(const BoneTrack& track, float t, Vector3& out) const;
    /// All three at once, the keys around t looked up once for lists of one
    /// length: the same values as the three calls above.
    struct TrackSample {
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    void SampleTrack(const BoneTrack& track, float t, TrackSample& out) const;

    std::vector<std::string> Check() const override;
    /// Turns every track's rotations into rotationKeys.
    void OnLoaded() override;

private:
    /// The segment around t: keys i and i + 1 with weight u (0..1) of i + 1.
    bool Segment(const BoneTrack& track, size_t keyCount, float t, size_t& i, float& u) const;
};
