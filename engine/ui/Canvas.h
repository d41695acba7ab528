#pragma once
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/ActiveList.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

class RectTransform;
class Scene;

/// Where a canvas draws.
enum class RenderMode {
    /// Over the 3D picture, laid out in canvas units scaled to the screen.
    ScreenSpaceOverlay = 0,
    /// A flat panel in the scene at its object's placement (bars over figures).
    WorldSpace = 2,
};

/// How a screen-space canvas turns screen pixels into canvas units.
enum class ScaleMode {
    /// One canvas unit is scaleFactor pixels.
    ConstantPixelSize = 0,
    /// Units scale with the screen against referenceResolution (screenMatchMode).
    ScaleWithScreenSize = 1,
};

/// Which side of the screen a ScaleWithScreenSize canvas follows.
enum class ScreenMatchMode {
    /// Blends between matching the width (0) and the height (1) by matchWidthOrHeight.
    MatchWidthOrHeight = 0,
    /// The whole reference area stays visible: the canvas grows along the longer side.
    Expand = 1,
    /// The canvas never exceeds the reference area along either side.
    Shrink = 2,
};

/// The root of a tree of UI widgets. Its subtree is drawn in hierarchy order
/// (parents under children, later siblings on top). Screen-space canvases
/// are drawn after the 3D scene, ordered by sortingOrder then hierarchy
/// order; world-space ones inside the scene, depth-tested against it. A
/// canvas below another canvas is part of its parent's tree.
///
/// A screen-space canvas fills the screen: its size in canvas units is the
/// screen size divided by scaleFactor(); with the defaults the reference
/// 1080×1920 (phone portrait) always fits. A world-space canvas takes its
/// size and pivot from the RectTransform on its object (100×100 centred
/// without one) and its placement, rotation and scale from its Transform:
/// one canvas unit is one local unit of the object (scale it by 0.01).
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Screen-space canvases with a higher order draw on top (and take taps first).
    int sortingOrder = 0;

    // ---- scaler (screen space) ----
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Canvas units of the layout's reference screen.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// 0 follows the width, 1 the height (MatchWidthOrHeight).
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit under ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    /// Pixels per canvas unit of a screen-space canvas for the current
    /// Screen size (1 for a world-space canvas).
    float scaleFactor() const;
    /// Pixels per canvas unit for a screen of width × height pixels.
    float ScaleFactorFor(float width, float height) const;
    /// The canvas rectangle in canvas units, relative to the canvas pivot
    /// (screen space: lower-left at the origin, the whole screen).
    Rect rect() const;
    bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    /// Canvas units to "world": screen pixels (origin bottom-left) for a
    /// screen-space canvas, world units for a world-space one.
    Matrix4x4 canvasToWorld() const;
    /// The outermost enabled canvas at or above go, or null.
    static Canvas* RootCanvasOf(const GameObject* go);
    /// True when no enabled canvas lies above this one (it draws its own tree).
    bool isRootCanvas() const;

    /// Every enabled canvas of every live scene (root and nested).
    static const std::vector<Canvas*>& Active();
    /// The root canvases of scene in drawing order: world-space ones first
    /// (far to near from Camera::main()), then screen-space ones by
    /// sortingOrder and hierarchy order.
    static std::vector<Canvas*> RootsInDrawOrder(const Scene* scene);
    /// The same into out (its room is reused: no allocation in a steady frame).
    static void RootsInDrawOrder(const Scene* scene, std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<Canvas>;
    ActiveSlot _activeSlot;
};
