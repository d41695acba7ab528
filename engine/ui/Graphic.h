#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

class RectTransform;
class Canvas;

/// Stencil comparison of a UI draw inside masks, numbered as UI materials
/// number it ("_StencilComp"). It reads "the masks' reference compared with
/// the stored value".
enum class StencilCompare {
    Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4,
    Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8
};

/// Something a canvas draws in its element's rectangle (Image, Text). It
/// needs a canvas above it; without a RectTransform it fills its parent.
class Graphic : public Behaviour {
public:
    /// Tint (images) or text colour; alpha 0 hides it but it still takes taps.
    Color color = Color::white();
    /// Taps on it reach the widgets of its object and its parents, and stop
    /// widgets drawn under it from getting them.
    bool raycastTarget = true;
    /// Clipped by the masks above it.
    bool maskable = true;
    /// How it compares with the stencil of the masks above it: Equal (the
    /// default) shows it inside them, NotEqual only outside them (a
    /// cut-out), Always or Disabled ignores them. Outside any mask the
    /// stencil is not used.
    StencilCompare stencilComp = StencilCompare::Equal;

    /// Colour multiplied into color by widgets that drive the look (a
    /// button's tint, a toggle's mark fading); white by default.
    Color rendererColor() const { return _rendererColor; }
    void SetRendererColor(Color c) { _rendererColor = c; }
    /// color × rendererColor: what is drawn before canvas-group alpha.
    Color drawColor() const { return color * _rendererColor; }

    /// The RectTransform on its object, or null.
    RectTransform* rectTransform() const;
    /// The root canvas it is drawn on, or null.
    Canvas* canvas() const;

protected:
    Graphic() = default;

private:
    Color _rendererColor = Color::white();
};
