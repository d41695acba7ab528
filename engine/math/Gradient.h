/*
 * Holds the colour and alpha keys of a gradient, kept as two lists that may differ in length and
 * times.
 */
#pragma once
#include <vector>

#include "engine/math/Color.h"

struct GradientColorKey {
    // Its alpha has no effect on Evaluate, which takes alpha from the alpha keys.
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

/// Colour over 0..1: colour and alpha keys interpolate separately.
class Gradient {
public:
    enum class Mode { Blend = 0, Fixed = 1 };

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// Colour at t (clamped to 0..1). Without keys: white, opaque.
    Color Evaluate(float t) const;
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    // Read on each Evaluate, so it can change without setting the keys again.
    Mode mode = Mode::Blend;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};
