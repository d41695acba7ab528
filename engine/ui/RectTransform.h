#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

class Canvas;

/// The rectangle of a UI element inside its parent's rectangle. The anchors
/// are fractions of the parent rectangle (0,0 lower-left .. 1,1 upper-right);
/// the element's edges sit at the anchors plus offsets, its pivot at the
/// anchors' reference point plus anchoredPosition. Units are canvas units,
/// y up. The parent rectangle is the parent object's RectTransform, or the
/// canvas; an object under a canvas without a RectTransform counts as one
/// that stretches over its parent. The object's Transform adds its local
/// scale (x, y) and rotation about z around the pivot; its local position
/// is not used below a canvas.
class RectTransform : public Component {
public:
    /// Lower-left anchor, as a fraction of the parent rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, as a fraction of the parent rectangle.
    Vector2 anchorMax{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point (the point
    /// between the anchors at the pivot's fractions), canvas units.
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// Size beyond the distance between the anchors (the whole size when
    /// both anchors coincide), canvas units.
    Vector2 sizeDelta{100.0f, 100.0f};
    /// The point the element is placed by, scaled and rotated about, as a
    /// fraction of its own rectangle (0.5, 0.5 is the centre).
    Vector2 pivot{0.5f, 0.5f};

    /// The rectangle in the element's own units, relative to its pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    /// The parent rectangle (the parent's rect(), or the canvas rectangle).
    Rect parentRect() const;
    /// Lower-left corner offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// Upper-right corner offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    /// The pivot's position in the parent rectangle's units (relative to
    /// the parent's pivot).
    Vector2 localPivotPosition() const;
    /// Moves the element (through anchoredPosition) so that its pivot lies at
    /// p in the parent rectangle's units.
    void SetLocalPivotPosition(Vector2 p);
    /// Sets sizeDelta so that the size along axis (0 x, 1 y) is size.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    /// Own units (relative to the pivot) to the parent's, with the Transform's
    /// local scale and z rotation.
    Matrix4x4 localToParent() const;
    /// Own units to the canvas's units (relative to the canvas pivot).
    Matrix4x4 localToCanvas() const;
    /// Own units to "world": screen pixels for a screen-space canvas, world
    /// units for a world-space one.
    Matrix4x4 localToWorld() const;
    /// The four corners in "world" (see localToWorld), counter-clockwise
    /// from the lower-left; all at the pivot when the element is on no canvas.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// The rectangle's centre in "world".
    Vector3 worldCenter() const;

    /// The screen pixel (origin bottom-left) in the element's own units;
    /// false when it cannot be found (not on a canvas, or the pointer's ray
    /// misses a world-space canvas seen by Camera::main()).
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    /// True when the screen pixel falls inside the rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// The root canvas this element is drawn on, or null.
    Canvas* canvas() const;
    /// The RectTransform of the parent object, or null.
    RectTransform* parentRectTransform() const;

    /// The rectangle of this element inside a parent rectangle (both in the
    /// parent's units): used by the layout walk.
    Rect RectIn(const Rect& parent) const;
    /// The pivot position inside a parent rectangle.
    Vector2 PivotIn(const Rect& parent) const;
};
