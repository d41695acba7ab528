#pragma once
#include "engine/ui/Image.h"

/// An image that shows only outside the masks above it (a cut-out): it draws
/// where the stencil differs from the masks' reference. The comparison is
/// part of the image itself, so drawing it makes nothing new.
class UI_ImageMask : public Image {
public:
    UI_ImageMask() { stencilComp = StencilCompare::NotEqual; }
    /// Keeps the cut-out comparison whatever the data says.
    void Awake() override { stencilComp = StencilCompare::NotEqual; }
};
