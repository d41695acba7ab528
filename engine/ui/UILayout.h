#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Rect.h"

class Canvas;
class GameObject;

/// Where a UI element lies: its rectangle in its own units (relative to its
/// pivot) and the matrix from those units to its root canvas's units.
struct UIPlacement {
    Rect rect;
    Matrix4x4 toCanvas;
};

/// Layout of UI elements, shared by RectTransform, the drawing walk and the
/// event system's hit tests.
struct UILayout {
    /// The placement of go inside its parent's placement: by its
    /// RectTransform, or stretched over the parent without one.
    static UIPlacement Child(const GameObject* go, const UIPlacement& parent);
    /// The placement of go on its root canvas; false (and a zero rectangle at
    /// the origin) when go is on no canvas.
    static bool PlacementOf(const GameObject* go, UIPlacement& out);
    /// The root canvas's own placement.
    static UIPlacement CanvasPlacement(const Canvas& canvas);
};
