#pragma once
#include <vector>

/// One key of a curve. Tangents are slopes (value per unit of time); an
/// infinite out tangent holds the key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

/// A curve of cubic Hermite segments between keys; before the first key and
/// after the last it holds their values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Value at time t; 0 for a curve without keys.
    float Evaluate(float t) const;
    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }

    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Eased S-curve from (t0, v0) to (t1, v1) (flat tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    bool operator==(const AnimationCurve& o) const;

private:
    std::vector<Keyframe> _keys;
};
