#pragma once
#include "engine/math/Color.h"

/// Scene-wide lighting and fog (the bright outdoor look by default).
struct RenderSettings {
    /// Hemispheric ambient: from the sky onto up-facing surfaces, from the
    /// ground onto down-facing ones.
    static inline Color ambientSkyColor{0.42f, 0.46f, 0.55f, 1.0f};
    static inline Color ambientGroundColor{0.26f, 0.24f, 0.22f, 1.0f};
    /// Linear distance fog (world units from the camera); its colour matches
    /// the camera background so that the far ground melts into the sky.
    static inline bool fog = true;
    static inline Color fogColor{0.55f, 0.78f, 0.96f, 1.0f};
    static inline float fogStartDistance = 35.0f;
    static inline float fogEndDistance = 95.0f;

    /// Back to the defaults above.
    static void Reset() {
        ambientSkyColor = {0.42f, 0.46f, 0.55f, 1.0f};
        ambientGroundColor = {0.26f, 0.24f, 0.22f, 1.0f};
        fog = true;
        fogColor = {0.55f, 0.78f, 0.96f, 1.0f};
        fogStartDistance = 35.0f;
        fogEndDistance = 95.0f;
    }
};
