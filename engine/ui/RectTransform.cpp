/*
 * Computes where UI elements lie, from their anchors, offsets and pivots. A placement pairs an
 * element's rectangle, relative to its pivot, with a matrix to canvas units; it is built by
 * walking from the root canvas down to the element, each step using its parent's result. The
 * rectangle, matrix and hit-test queries build on that walk and keep no result, so they follow
 * field changes at once but cost a walk per call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/Reflect.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector3 Point(Vector2 p) { return {p.x, p.y, 0.0f}; }
}  // namespace

// ---- layout ---------------------------------------------------------------

UIPlacement UILayout::CanvasPlacement(const Canvas& canvas) { return {canvas.rect(), Matrix4x4::identity()}; }

UIPlacement UILayout::Child(const GameObject* go, const UIPlacement& parent) {
    UIPlacement out;
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
        out.rect = rt->RectIn(parent.rect);
        const Transform* t = go->transform();
        out.toCanvas = parent.toCanvas *
                       Matrix4x4::TRS(Point(rt->PivotIn(parent.rect)), t->localRotation(), t->localScale());
    } else {
        // Without a RectTransform the object fills its parent, with its origin at the parent's
        // centre; its own Transform's rotation and scale are not applied.
        const Rect& p = parent.rect;
        out.rect = {-0.5f * p.width, -0.5f * p.height, p.width, p.height};
        out.toCanvas = parent.toCanvas * Matrix4x4::TRS(Point(p.center()), Quaternion::identity(), Vector3::one());
    }
    return out;
}

// Returns false when go is under no canvas, but out is still filled: an identity-like default,
// plus the rectangle below if there is a RectTransform.
bool UILayout::PlacementOf(const GameObject* go, UIPlacement& out) {
    Canvas* canvas = Canvas::RootCanvasOf(go);
    if (!canvas) {
        out = {};
        // Against an empty parent the anchors add nothing, so the size is just sizeDelta.
        if (const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr) out.rect = rt->RectIn(Rect());
        return false;
    }
    // the chain from the canvas down to go
    std::vector<const GameObject*> chain;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        // The canvas object is left out because its placement is the starting value; asking for
        // the canvas object itself leaves the chain empty and returns that value.
        if (t->gameObject() == canvas->gameObject()) break;
        chain.push_back(t->gameObject());
    }
    out = CanvasPlacement(*canvas);
    // The chain was gathered bottom up, so it is read backwards: a child needs its parent's
    // finished placement.
    for (size_t i = chain.size(); i-- > 0;) out = Child(chain[i], out);
    return true;
}

// ---- RectTransform ----------------------------------------------------------

Rect RectTransform::RectIn(const Rect& p) const {
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta.x -20 give 780; with pivot 0.5 the
    // rectangle then starts at x = -390.
    Vector2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x,
                 (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::PivotIn(const Rect& p) const {
    Vector2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vector2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // The reference point lies between the anchors at the pivot's fractions. For a parent spanning
    // -400 to 400, anchors 0 and 1 and pivot 0.25, it is -200 before anchoredPosition is added.
    return aMin + Mul(aMax - aMin, pivot) + anchoredPosition;
}

Rect RectTransform::rect() const {
    UIPlacement p;
    UILayout::PlacementOf(gameObject(), p);
    return p.rect;
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform()->parent();
    Canvas* c = canvas();
    // The result is empty for the canvas object itself and for an element on no canvas, so anchor
    // spans then count as zero.
    if (!parent || !c || c->gameObject() == gameObject()) return {};
    UIPlacement p;
    UILayout::PlacementOf(parent->gameObject(), p);
    return p.rect;
}

// The anchor span cancels out: the corner is pivot times the full size below the pivot, and the
// reference point is pivot times the span above the lower anchor, leaving only sizeDelta's share.
Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot); }

// Moves the lower-left corner and keeps the upper-right one. With sizeDelta 100, pivot 0.5 and
// position 0, going from -50 to -30 makes the size 80 and the position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 d = value - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Mul(d, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 d = value - offsetMax();
    sizeDelta += d;
    anchoredPosition += Mul(d, pivot);
}

Vector2 RectTransform::localPivotPosition() const { return PivotIn(parentRect()); }

// The pivot moves one for one with anchoredPosition, so adding the difference lands exactly on p.
void RectTransform::SetLocalPivotPosition(Vector2 p) { anchoredPosition += p - localPivotPosition(); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    Rect p = parentRect();
    float parentSize = axis == 0 ? p.width : p.height;
    // In a parent 400 wide, anchors 0.25 to 0.75 already span 200, so asking for 300 stores 100.
    // The value is not updated when the parent is resized later.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

// The pivot and the Transform's scale and rotation stay as they are.
void RectTransform::StretchToParent() {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    sizeDelta = Vector2::zero();
    anchoredPosition = Vector2::zero();
}

Matrix4x4 RectTransform::localToParent() const {
    Canvas* c = canvas();
    // The canvas object is the root of the layout, so it has no placement within a parent.
    if (c && c->gameObject() == gameObject()) return Matrix4x4::identity();
    const Transform* t = transform();
    return Matrix4x4::TRS(Point(localPivotPosition()), t->localRotation(), t->localScale());
}

Matrix4x4 RectTransform::localToCanvas() const {
    UIPlacement p;
    UILayout::PlacementOf(gameObject(), p);
    return p.toCanvas;
}

Matrix4x4 RectTransform::localToWorld() const {
    UIPlacement p;
    Canvas* c = canvas();
    // Off a canvas there is no layout to follow, so the plain Transform matrix is used.
    if (!UILayout::PlacementOf(gameObject(), p) || !c) return transform()->localToWorldMatrix();
    return c->canvasToWorld() * p.toCanvas;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Matrix4x4 m = localToWorld();
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
}

Vector3 RectTransform::worldCenter() const { return localToWorld().MultiplyPoint(Point(rect().center())); }

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Canvas* c = canvas();
    if (!c) return false;
    Matrix4x4 m = localToWorld();
    // For a screen-space canvas "world" is already pixels, so the inverse alone converts the
    // point. A world-space canvas first needs the hit of the camera's ray on the element's plane.
    Matrix4x4 inv = m.inverse();
    if (c->isScreenSpace()) {
        Vector3 p = inv.MultiplyPoint(Point(screenPoint));
        localPoint = {p.x, p.y};
        return true;
    }
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 origin = cam->transform()->position();
    Vector3 dir = cam->ScreenPointToDirection(screenPoint);
    Vector3 planePoint = m.GetPosition();
    Vector3 normal = m.MultiplyVector(Vector3(0, 0, 1));
    float denom = Vector3::Dot(normal, dir);
    // The ray runs almost parallel to the plane, and the division below would blow up.
    if (std::fabs(denom) < 1e-8f) return false;
    // Distance along dir to the plane: from z = -10 towards a plane at z = 0 with dir (0, 0, 1), t
    // is 10. The normal's sign and length cancel, so the plane is hit from either side.
    float t = Vector3::Dot(normal, planePoint - origin) / denom;
    // The plane is behind the camera or passes through it; localPoint is left unwritten.
    if (t <= 0.0f) return false;
    Vector3 p = inv.MultiplyPoint(origin + dir * t);
    localPoint = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // Testing in the element's own units accounts for rotation and scale, and points on the edge
    // count as inside.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

// Looks at the direct parent only; it does not search further up for a RectTransform.
RectTransform* RectTransform::parentRectTransform() const {
    const Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

FW_REFLECT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}
