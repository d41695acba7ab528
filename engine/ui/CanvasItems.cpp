/*
 * Flattens the active widget tree of a canvas into a list of drawing steps and tests points
 * against that list. The walk is depth first and hands alpha, tap blocking and mask nesting down
 * by value, so one sibling never affects the next. What lies below a mask sits between its
 * MaskBegin and MaskEnd. Items name their mask by its index in the list, so a list must keep its
 * order for as long as it is tested.
 */
#include "engine/ui/CanvasItems.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UILayout.h"

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    int depth = 0;
    int mask = -1;
};

void Walk(const GameObject* go, const UIPlacement& place, WalkState state, std::vector<CanvasItem>& out) {
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        const float a = std::clamp(g->alpha, 0.0f, 1.0f);
        // An ignoring group starts afresh from its own values, so its subtree can take taps again
        // below a group that has blocksRaycasts off.
        state.alpha = g->ignoreParentGroups ? a : state.alpha * a;
        state.blocks = g->ignoreParentGroups ? g->blocksRaycasts : state.blocks && g->blocksRaycasts;
    }
    const Mask* mask = go->GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;

    // the object's graphics (the first one is a mask's shape)
    auto graphicAt = [&](size_t i) -> const Graphic* {
        auto* g = dynamic_cast<const Graphic*>(go->components()[i].get());
        return g && !g->IsDestroyRequested() && g->enabled() ? g : nullptr;
    };
    const size_t componentCount = go->components().size();
    const Graphic* maskGraphic = nullptr;
    if (mask)
        for (size_t i = 0; i < componentCount && !maskGraphic; ++i) maskGraphic = graphicAt(i);
    auto draw = [&](const Graphic* g) {
        CanvasItem item;
        item.kind = CanvasItem::Kind::Draw;
        item.graphic = g;
        item.rect = place.rect;
        item.toCanvas = place.toCanvas;
        item.alpha = state.alpha;
        item.stencilDepth = state.depth;
        item.parentMask = state.mask;
        item.stencil = (state.depth > 0 && g->maskable) ? g->stencilComp : StencilCompare::Disabled;
        item.raycastable = g->raycastTarget && state.blocks;
        out.push_back(item);
    };

    int maskIndex = -1;
    if (mask) {
        // the shape goes into the stencil first; the graphic itself then draws inside its parents' masks
        CanvasItem begin;
        begin.kind = CanvasItem::Kind::MaskBegin;
        begin.graphic = maskGraphic;
        begin.rect = place.rect;
        begin.toCanvas = place.toCanvas;
        begin.alpha = state.alpha;
        begin.stencilDepth = state.depth + 1;
        begin.parentMask = state.mask;
        // Taken before the push, so it is the index of the MaskBegin itself; unlike a pointer it
        // stays valid when out grows.
        maskIndex = static_cast<int>(out.size());
        out.push_back(begin);
    }
    for (size_t i = 0; i < componentCount; ++i)
        if (const Graphic* g = graphicAt(i); g && (g != maskGraphic || mask->showMaskGraphic)) draw(g);

    // Only the children get the deeper state: below an outermost mask they have depth 1, while the
    // mask object's own graphics were drawn at depth 0.
    WalkState inner = state;
    if (mask) {
        inner.depth = state.depth + 1;
        inner.mask = maskIndex;
    }
    for (const Transform* child : go->transform()->children()) {
        const GameObject* cgo = child->gameObject();
        // activeSelf is enough here, since the walk only gets this far through active parents.
        if (!cgo->activeSelf() || cgo->IsDestroyRequested()) continue;
        Walk(cgo, UILayout::Child(cgo, place), inner, out);
    }
    if (mask) {
        // A copy, so the MaskBegin stays as it is and the end carries the same shape and depth.
        CanvasItem end = out[static_cast<size_t>(maskIndex)];
        end.kind = CanvasItem::Kind::MaskEnd;
        out.push_back(end);
    }
}

}  // namespace

void CollectCanvasItems(const Canvas& canvas, std::vector<CanvasItem>& out) {
    out.clear();
    const GameObject* go = canvas.gameObject();
    if (!go || !go->activeInHierarchy()) return;
    Walk(go, UILayout::CanvasPlacement(canvas), WalkState{}, out);
}

bool CanvasItemContains(const std::vector<CanvasItem>& items, size_t index, Vector2 canvasPoint) {
    auto inside = [&](const CanvasItem& item) {
        Vector3 local = item.toCanvas.inverse().MultiplyPoint(Vector3(canvasPoint.x, canvasPoint.y, 0.0f));
        return item.rect.Contains({local.x, local.y});
    };
    if (index >= items.size() || !inside(items[index])) return false;
    // A mask is pushed before what it holds, so each step goes to a lower index until -1 ends the
    // loop.
    for (int m = items[index].parentMask; m >= 0; m = items[static_cast<size_t>(m)].parentMask)
        if (!inside(items[static_cast<size_t>(m)])) return false;
    return true;
}
