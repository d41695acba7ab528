/*
 * Evaluates a colour track and an alpha track separately with one shared sampler, then joins the
 * results. SetKeys sorts both tracks, and the sampler needs that order because it stops at the
 * first key at or after t.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {

// Interpolates keys that expose time and a value through get(key).
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // Fixed takes the key ahead, not the one behind: with keys at 0, 0.5 and 1, t = 0.3
            // returns the key at 0.5.
            if (mode == Gradient::Mode::Fixed) return get(b);
            float span = b.time - a.time;
            float s = span > 0.0f ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * s;
        }
    }
    // A NaN t fails each comparison above and ends here.
    return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color c = Sample(_colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    float a = Sample(_alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    // Replaces whatever alpha the colour keys carried.
    c.a = a;
    return c;
}
