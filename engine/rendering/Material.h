#pragma once
#include "engine/math/Color.h"

/// How a surface looks. Plain data: every renderer holds its own copy; the
/// renderer batches surfaces that share a mesh and the same flags, so
/// colours may differ freely without costing draw calls.
struct Material {
    /// Base colour (alpha is used when transparent).
    Color color = Color::white();
    /// Added after lighting (glow); black for none.
    Color emission = Color::black();
    /// Ignore the lights: the colour is drawn as is (still fogged).
    bool unlit = false;
    /// Blend by colour alpha, drawn after opaque surfaces, far to near.
    bool transparent = false;

    bool operator==(const Material& o) const {
        return color == o.color && emission == o.emission && unlit == o.unlit && transparent == o.transparent;
    }
};
