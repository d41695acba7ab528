/*
 * Samples keyframed bone tracks at a clip time and checks clip data. LocalTime folds a running
 * time into the clip, Segment finds the keys around it and a weight, and the Sample methods
 * interpolate their key lists with that result. OnLoaded derives the quaternions and slerp spans
 * that rotation sampling prefers, so it has to run again after the rotations change. Check reports
 * bad data as text and changes nothing.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"

float AnimationClip::LocalTime(float seconds) const {
    const float d = duration();
    if (!loop) return std::clamp(seconds, 0.0f, d);
    // fmod keeps the sign of seconds, so a negative time is moved up by one length: with d = 2,
    // -0.5 gives 1.5 and 4.5 gives 0.5. A time of exactly d wraps to 0.
    float t = std::fmod(seconds, d);
    return t < 0.0f ? t + d : t;
}

bool AnimationClip::Segment(const BoneTrack& track, size_t keyCount, float t, size_t& i, float& u) const {
    // Only keys with both a value and a time count, which keeps i, and i + 1 whenever u is above
    // 0, inside both lists.
    const size_t n = std::min(keyCount, track.times.size());
    if (n == 0) return false;
    const std::vector<float>& times = track.times;
    if (n == 1 || t <= times[0]) {
        i = 0;
        u = 0.0f;
        return true;
    }
    if (t >= times[n - 1]) {
        i = n - 1;
        u = 0.0f;
        return true;
    }
    // first key after t
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.begin() + static_cast<long>(n), t) -
                                    times.begin());
    // With ascending times hi is in 1..n - 1 here, as both ends were handled above. For times 0,
    // 1, 3 and t = 1.5, hi is 2, i is 1 and u is 0.25, which smoothing turns into 0.15625.
    i = hi - 1;
    const float span = times[hi] - times[i];
    u = span > 0.0f ? (t - times[i]) / span : 1.0f;
    if (smooth) u = u * u * (3.0f - 2.0f * u);
    return true;
}

bool AnimationClip::SamplePosition(const BoneTrack& track, float t, Vector3& out) const {
    size_t i;
    float u;
    if (!Segment(track, track.positions.size(), t, i, u)) return false;
    out = u > 0.0f ? Vector3::Lerp(track.positions[i], track.positions[i + 1], u) : track.positions[i];
    return true;
}

namespace {
/// The rotation between key i and the next at u (0 < u): from the stored
/// quaternions and spans when the clip has them, else from the Euler keys.
Quaternion RotationAt(const BoneTrack& track, size_t i, float u) {
    // Equal counts are taken as the sign that OnLoaded has run for these rotations; otherwise the
    // Euler keys are converted on each call.
    if (track.rotationKeys.size() == track.rotations.size()) {
        const Quaternion& a = track.rotationKeys[i];
        if (u <= 0.0f) return a;
        // Spans lie between keys, so n keys have n - 1 of them; with any other count the slerp
        // works from the two keys directly.
        if (track.rotationSpans.size() + 1 == track.rotationKeys.size())
            return Quaternion::Slerp(a, track.rotationSpans[i], u);
        return Quaternion::Slerp(a, track.rotationKeys[i + 1], u);
    }
    const Quaternion a = Quaternion::Euler(track.rotations[i]);
    return u > 0.0f ? Quaternion::Slerp(a, Quaternion::Euler(track.rotations[i + 1]), u) : a;
}
}  // namespace

bool AnimationClip::SampleRotation(const BoneTrack& track, float t, Quaternion& out) const {
    size_t i;
    float u;
    if (!Segment(track, track.rotations.size(), t, i, u)) return false;
    out = RotationAt(track, i, u);
    return true;
}

void AnimationClip::SampleTrack(const BoneTrack& track, float t, TrackSample& out) const {
    // the lists nearly always have one length: one look-up for all three
    size_t lastCount = SIZE_MAX, i = 0;
    float u = 0.0f;
    bool found = false;
    auto segment = [&](size_t count) {
        // i, u and found keep the last result, so a list of the same length reuses it. SIZE_MAX
        // matches no real length and forces the first look-up.
        if (count != lastCount) {
            lastCount = count;
            found = Segment(track, count, t, i, u);
        }
        return found;
    };
    out.hasPosition = segment(track.positions.size());
    if (out.hasPosition)
        out.position = u > 0.0f ? Vector3::Lerp(track.positions[i], track.positions[i + 1], u) : track.positions[i];
    out.hasRotation = segment(track.rotations.size());
    if (out.hasRotation) out.rotation = RotationAt(track, i, u);
    out.hasScale = segment(track.scales.size());
    if (out.hasScale) out.scale = u > 0.0f ? Vector3::Lerp(track.scales[i], track.scales[i + 1], u) : track.scales[i];
}

void AnimationClip::OnLoaded() {
    for (BoneTrack& track : tracks) {
        track.rotationKeys.clear();
        for (const Vector3& e : track.rotations) track.rotationKeys.push_back(Quaternion::Euler(e));
        track.rotationSpans.clear();
        // Written as k + 1 < size() because size() - 1 would wrap around for a track without
        // rotations.
        for (size_t k = 0; k + 1 < track.rotationKeys.size(); ++k)
            track.rotationSpans.push_back(Quaternion::SlerpSpan::Of(track.rotationKeys[k], track.rotationKeys[k + 1]));
    }
}

bool AnimationClip::SampleScale(const BoneTrack& track, float t, Vector3& out) const {
    size_t i;
    float u;
    if (!Segment(track, track.scales.size(), t, i, u)) return false;
    out = u > 0.0f ? Vector3::Lerp(track.scales[i], track.scales[i + 1], u) : track.scales[i];
    return true;
}

std::vector<std::string> AnimationClip::Check() const {
    std::vector<std::string> problems;
    // The negated test also reports a NaN length.
    if (!(length > 0.0f)) problems.push_back(Format("length {0} is not positive", length));
    for (size_t k = 0; k < tracks.size(); ++k) {
        const BoneTrack& track = tracks[k];
        const std::string where = Format("tracks[{0}] ('{1}')", k, track.path);
        if (track.path.empty()) problems.push_back(where + ": no bone path");
        if (track.times.empty()) problems.push_back(where + ": no key times");
        for (size_t i = 0; i < track.times.size(); ++i) {
            // Equal neighbouring times pass. They make the value jump, since Segment picks the
            // last key at or before t.
            if (i > 0 && track.times[i] < track.times[i - 1])
                problems.push_back(Format("{0}: key time {1} comes before the one ahead of it", where, track.times[i]));
            if (track.times[i] < 0.0f || track.times[i] > length + 1e-4f)
                problems.push_back(Format("{0}: key time {1} is outside 0..{2}", where, track.times[i], length));
        }
        auto sized = [&](const std::vector<Vector3>& keys, const char* what) {
            if (!keys.empty() && keys.size() != track.times.size())
                problems.push_back(Format("{0}: {1} {2} for {3} key times", where, keys.size(), what, track.times.size()));
        };
        sized(track.positions, "positions");
        sized(track.rotations, "rotations");
        sized(track.scales, "scales");
    }
    for (size_t k = 0; k < events.size(); ++k) {
        if (events[k].function.empty()) problems.push_back(Format("events[{0}]: no function", k));
        if (events[k].time < 0.0f || events[k].time > length)
            problems.push_back(Format("events[{0}]: time {1} is outside 0..{2}", k, events[k].time, length));
    }
    return problems;
}

// rotationKeys and rotationSpans are not registered, as OnLoaded derives them from rotations.
FW_REFLECT(BoneTrack) {
    type.Field("path", &BoneTrack::path)
        .Field("times", &BoneTrack::times)
        .Field("positions", &BoneTrack::positions)
        .Field("rotations", &BoneTrack::rotations)
        .Field("scales", &BoneTrack::scales);
}

FW_REFLECT(AnimationEvent) { type.Field("time", &AnimationEvent::time).Field("function", &AnimationEvent::function); }

FW_REFLECT(AnimationClip) {
    type.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("smooth", &AnimationClip::smooth)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
}
