#pragma once
#include "engine/scene/Behaviour.h"

/// Clips the graphics below it (in the hierarchy) to the shape of the
/// Graphic on its own object: an image's rectangle, or its sprite's opaque
/// texels (a rounded frame). Taps outside the mask's rectangle miss the
/// clipped widgets. Masks nest: a graphic inside two masks shows only where both
/// are. Without a graphic on its object the mask clips everything away.
class Mask : public Behaviour {
public:
    /// Draws the masking graphic itself as well as using its shape.
    bool showMaskGraphic = true;
};
