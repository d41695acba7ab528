#pragma once
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

class Canvas;
class Mask;

/// One step of drawing a canvas, in order: a graphic, or the start or end
/// of a mask's clipping. The renderer draws them; the event system hit-tests
/// the graphics in the same order (the last hit is the top-most).
struct CanvasItem {
    enum class Kind {
        /// Draw graphic.
        Draw,
        /// Add the mask graphic's shape to the stencil (stencilDepth is the
        /// depth inside it); graphic may be null (nothing is drawn inside).
        MaskBegin,
        /// Take the shape out again.
        MaskEnd,
    };
    Kind kind = Kind::Draw;
    const Graphic* graphic = nullptr;
    /// The element's rectangle in its own units and its matrix to canvas units.
    Rect rect;
    Matrix4x4 toCanvas;
    /// Canvas-group alpha of the element (0..1).
    float alpha = 1.0f;
    /// Masks around it (Draw), or the depth inside this mask (MaskBegin/End).
    int stencilDepth = 0;
    /// Stencil comparison of a Draw (Disabled outside masks or when not maskable).
    StencilCompare stencil = StencilCompare::Disabled;
    /// Index of the innermost MaskBegin around it, or -1.
    int parentMask = -1;
    /// Taps may hit it (raycast target, no canvas group above blocks them).
    bool raycastable = false;
};

/// Walks the active tree of a root canvas in drawing order.
void CollectCanvasItems(const Canvas& canvas, std::vector<CanvasItem>& out);

/// True when the canvas-unit point lies in the item's rectangle and inside
/// the rectangles of every mask around it.
bool CanvasItemContains(const std::vector<CanvasItem>& items, size_t index, Vector2 canvasPoint);
