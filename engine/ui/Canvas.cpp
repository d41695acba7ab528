/*
 * Computes the size, scale and placement of a UI canvas and the order in which a scene's canvases
 * are drawn. ScaleFactorFor turns a screen size into pixels per canvas unit; rect() divides the
 * screen by that factor and canvasToWorld() multiplies it back, so the two must use the same
 * factor to cover the screen exactly. Enabled canvases join a per-scene list, and RootsInDrawOrder
 * filters the current list down to one scene's roots and sorts them.
 */
#include "engine/ui/Canvas.h"

#include "engine/rendering/RenderLists.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScratchList.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr int kMaxDepth = 24;

/// Sibling indices from the scene root down to t (the first kMaxDepth
/// levels): sorts objects in hierarchy order without allocating.
struct HierarchyPath {
    int index[kMaxDepth] = {};
    int depth = 0;

    // Collects indices from t upwards, then reverses them: a third child of a first child of the
    // second root gives up = {2, 0, 1} and index = {1, 0, 2}. A root takes its position among the
    // scene's roots, or 0 when it has no scene.
    explicit HierarchyPath(const Transform* t) {
        // levels from t up to its root; the ones nearest the root count
        int up[kMaxDepth];
        int n = 0;
        for (; t; t = t->parent()) {
            int i = 0;
            if (t->parent()) {
                i = t->GetSiblingIndex();
            } else if (const Scene* s = t->gameObject()->scene()) {
                const auto& roots = s->roots();
                i = static_cast<int>(std::find(roots.begin(), roots.end(), t->gameObject()) - roots.begin());
            }
            // When full, drops the deepest level still held, so the levels nearest the root
            // survive. Objects that differ only below kMaxDepth levels therefore compare as equal.
            if (n == kMaxDepth) {
                std::copy(up + 1, up + kMaxDepth, up);
                --n;
            }
            up[n++] = i;
        }
        depth = n;
        for (int k = 0; k < n; ++k) index[k] = up[n - 1 - k];
    }
    // A path that is a prefix of another sorts first, so a parent comes before its descendants.
    // Only the first depth entries count.
    bool operator<(const HierarchyPath& o) const {
        return std::lexicographical_compare(index, index + depth, o.index, o.index + o.depth);
    }
};

struct DrawEntry {
    Canvas* canvas;
    bool world;
    float distance;
    HierarchyPath path;
};

}  // namespace

float Canvas::ScaleFactorFor(float width, float height) const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    // Guards the divisions below and the logarithms, which need positive ratios; a minimised
    // window of zero size gets 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || width <= 0.0f || height <= 0.0f)
        return 1.0f;
    // With a 1080×1920 reference, a 1080×2400 screen gives sx = 1 and sy = 1.25. Expand takes 1 (a
    // canvas of 1080×2400 units), Shrink takes 1.25 (864×1920).
    const float sx = width / referenceResolution.x, sy = height / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // blend in log space so that halving either side weighs the same
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With sx = 2, sy = 0.5 and m = 0.5 the logarithms 1 and -1 cancel and the factor is
            // 1; a plain average would give 1.25.
            return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        }
    }
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

Rect Canvas::rect() const {
    if (renderMode == RenderMode::WorldSpace) {
        Vector2 size{100.0f, 100.0f}, pivot{0.5f, 0.5f};
        if (const RectTransform* rt = GetComponent<RectTransform>()) {
            size = rt->sizeDelta;
            pivot = rt->pivot;
        }
        // Puts the pivot at the origin: a 200×100 panel with pivot (0, 0.5) spans x 0 to 200 and y
        // -50 to 50.
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width) / s, h = static_cast<float>(Screen::height) / s;
    // Centred on the origin, which canvasToWorld() moves to the middle of the screen.
    return {-0.5f * w, -0.5f * h, w, h};
}

Matrix4x4 Canvas::canvasToWorld() const {
    if (renderMode == RenderMode::WorldSpace) return transform()->localToWorldMatrix();
    const float s = scaleFactor();
    return Matrix4x4::TRS(Vector3(Screen::width * 0.5f, Screen::height * 0.5f, 0.0f), Quaternion::identity(),
                          Vector3(s, s, 1.0f));
}

// Climbs all the way up and keeps overwriting found, so the last enabled canvas met, the
// outermost, wins. A disabled canvas is passed over, which lets an enabled one below it become a
// root.
Canvas* Canvas::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

bool Canvas::isRootCanvas() const { return RootCanvasOf(gameObject()) == this; }

const std::vector<Canvas*>& Canvas::Active() { return RenderLists::Current().canvases.items(); }

std::vector<Canvas*> Canvas::RootsInDrawOrder(const Scene* scene) {
    std::vector<Canvas*> out;
    RootsInDrawOrder(scene, out);
    return out;
}

void Canvas::RootsInDrawOrder(const Scene* scene, std::vector<Canvas*>& out) {
    ScratchList<DrawEntry> entryList;
    std::vector<DrawEntry>& entries = *entryList;
    out.clear();
    Camera* cam = Camera::main();
    for (Canvas* c : Active()) {
        if (c->gameObject()->scene() != scene || !c->isRootCanvas()) continue;
        DrawEntry e{c, c->renderMode == RenderMode::WorldSpace, 0.0f, HierarchyPath(c->transform())};
        // Without a main camera every distance stays 0, so world-space canvases fall back to
        // hierarchy order.
        if (e.world && cam) e.distance = (c->transform()->position() - cam->transform()->position()).magnitude();
        entries.push_back(e);
    }
    // Each key is compared only when the earlier ones tie, and distance only between two
    // world-space canvases, sortingOrder only between two screen-space ones. Far panels come first
    // so that nearer ones draw over them.
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.world != b.world) return a.world;  // world-space first
        if (a.world && a.distance != b.distance) return a.distance > b.distance;
        if (!a.world && a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    for (const DrawEntry& e : entries) out.push_back(e.canvas);
}

// Nested canvases join too; whether one is a root is decided at each query, since enabling or
// disabling a canvas above changes it.
void Canvas::OnEnable() { RenderLists::Of(*gameObject()->scene()).canvases.Add(this); }
void Canvas::OnDisable() { ActiveList<Canvas>::Leave(this); }

FW_REFLECT_ENUM(RenderMode) {
    type.Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay).Value("WorldSpace", RenderMode::WorldSpace);
}
FW_REFLECT_ENUM(ScaleMode) {
    type.Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
}
FW_REFLECT_ENUM(ScreenMatchMode) {
    type.Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", ScreenMatchMode::Expand)
        .Value("Shrink", ScreenMatchMode::Shrink);
}
// Lists the settings only; the list slot is run-time state kept by OnEnable and OnDisable.
FW_REFLECT(Canvas) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}
