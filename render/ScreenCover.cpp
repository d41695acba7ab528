/*
 * Finds the last screen-space canvas item that hides the whole target, so that drawing can start
 * there. Find takes the root canvases in draw order, collects the items of each screen canvas and
 * tests them with Covers, which admits only an unmasked, opaque, plain-coloured image whose pixel
 * rectangle spans the target.
 */
#include "render/ScreenCover.h"

#include <cmath>

#include "engine/rendering/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

/// A plain colour that replaces every pixel of the target it is drawn over.
bool Covers(const CanvasItem& item, const Matrix4x4& canvasToTarget, int width, int height) {
    if (item.kind != CanvasItem::Kind::Draw || item.stencil != StencilCompare::Disabled || item.stencilDepth != 0)
        return false;
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || image->type != Image::Type::Simple) return false;
    const Sprite* sprite = image->sprite.get();
    if (sprite && sprite->texture && sprite->texture != Texture2D::White()) return false;
    if (image->drawColor().a * item.alpha < 1.0f) return false;
    const Matrix4x4 m = canvasToTarget * item.toCanvas;
    // axis-aligned and not mirrored, as the renderer draws it in pixels
    if (std::fabs(m.at(0, 1)) > 1e-6f || std::fabs(m.at(1, 0)) > 1e-6f || m.at(0, 0) <= 0.0f || m.at(1, 1) <= 0.0f)
        return false;
    const float x0 = m.at(0, 0) * item.rect.x + m.at(0, 3), y0 = m.at(1, 1) * item.rect.y + m.at(1, 3);
    const float x1 = x0 + item.rect.width * m.at(0, 0), y1 = y0 + item.rect.height * m.at(1, 1);
    // every pixel's centre inside it (a quarter pixel to spare for rounding)
    const float spare = 0.25f;
    // For a width of 800, x0 may be at most 0.25 and x1 must reach 799.75, which still holds the
    // outermost pixel centres at 0.5 and 799.5.
    return x0 <= spare && y0 <= spare && x1 >= width - spare && y1 >= height - spare;
}

}  // namespace

ScreenCover ScreenCover::Find(const Scene* scene, int width, int height, std::vector<Canvas*>& roots,
                              std::vector<CanvasItem>& items) {
    ScreenCover cover;
    if (!scene || width <= 0 || height <= 0) return cover;
    Canvas::RootsInDrawOrder(scene, roots);
    for (const Canvas* c : roots) {
        if (!c->isScreenSpace()) continue;
        CollectCanvasItems(*c, items);
        const Matrix4x4 toTarget = c->canvasToWorld();
        // Scanning from the end makes the first hit this canvas's last cover. The break leaves
        // only this canvas: a cover in a later one overwrites the result.
        for (size_t i = items.size(); i-- > 0;)
            if (Covers(items[i], toTarget, width, height)) {
                cover.root = c;
                cover.item = i;
                break;
            }
    }
    return cover;
}
