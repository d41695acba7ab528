#include "render/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Resources.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "render/Font.h"
#include "render/TextLayout.h"

namespace {

QuadBatch::Stencil StencilFor(const CanvasItem& item, bool shapeOnly) {
    using S = QuadBatch::Stencil;
    S s;
    switch (item.kind) {
        case CanvasItem::Kind::Draw:
            if (item.stencil != StencilCompare::Disabled) {
                s.compare = static_cast<S::Compare>(item.stencil);
                s.reference = item.stencilDepth;
            }
            break;
        case CanvasItem::Kind::MaskBegin:
            // counts up where the masks around it are all drawn
            s.compare = S::Compare::Equal;
            s.reference = item.stencilDepth - 1;
            s.write = true;
            s.colorWrite = false;
            s.op = S::Op::Increment;
            break;
        case CanvasItem::Kind::MaskEnd:
            s.compare = S::Compare::Equal;
            s.reference = item.stencilDepth;
            s.write = true;
            s.colorWrite = false;
            s.op = S::Op::Decrement;
            break;
    }
    (void)shapeOnly;
    return s;
}

/// Length of a matrix column (units of the target per local unit along that axis).
float ColumnLength(const Matrix4x4& m, int col) {
    return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col));
}

QuadBatch::Align AlignOf(TextAnchor a) { return static_cast<QuadBatch::Align>(static_cast<int>(a)); }

}  // namespace

void UIRenderer::DrawWorldCanvases(const Scene* scene, QuadBatch& batch, Vector3 cameraPos, Vector3 cameraForward,
                                   float pixelsPerUnitAtOne) {
    _drawn = 0;
    Canvas::RootsInDrawOrder(scene, _roots);
    for (Canvas* c : _roots) {
        if (c->isScreenSpace()) continue;
        const Matrix4x4 toWorld = c->canvasToWorld();
        float depth = Vector3::Dot(toWorld.GetPosition() - cameraPos, cameraForward);
        if (depth <= 0.0f) continue;  // behind the camera
        DrawCanvas(*c, batch, toWorld, false, pixelsPerUnitAtOne / depth);
    }
    batch.ClearTransform();
    batch.SetStencil({});
}

void UIRenderer::DrawScreenCanvases(const Scene* scene, QuadBatch& batch, const ScreenCover& cover) {
    _drawn = 0;
    Canvas::RootsInDrawOrder(scene, _roots);
    bool hidden = cover.root != nullptr;  // the canvases before the cover's
    for (Canvas* c : _roots) {
        if (!c->isScreenSpace()) continue;
        if (c == cover.root) {
            hidden = false;
            DrawCanvas(*c, batch, c->canvasToWorld(), true, 1.0f, cover.item);
        } else if (!hidden) {
            DrawCanvas(*c, batch, c->canvasToWorld(), true, 1.0f);
        }
    }
    batch.ClearTransform();
    batch.SetStencil({});
}

void UIRenderer::DrawCanvas(const Canvas& canvas, QuadBatch& batch, const Matrix4x4& canvasToTarget, bool screen,
                            float pixelsPerWorldUnit, size_t firstItem) {
    CollectCanvasItems(canvas, _items);
    for (size_t i = firstItem; i < _items.size(); ++i) {
        const CanvasItem& item = _items[i];
        if (item.kind != CanvasItem::Kind::Draw && !item.graphic) continue;  // a mask without a shape masks everything
        DrawItem(item, batch, canvasToTarget * item.toCanvas, screen, pixelsPerWorldUnit,
                 item.kind != CanvasItem::Kind::Draw);
    }
}

void UIRenderer::DrawItem(const CanvasItem& item, QuadBatch& batch, const Matrix4x4& m, bool screen,
                          float pixelsPerWorldUnit, bool shapeOnly) {
    const Graphic* g = item.graphic;
    if (!g) return;
    batch.SetStencil(StencilFor(item, shapeOnly));
    Color color = g->drawColor();
    color.a *= item.alpha;
    if (shapeOnly) color = Color::white();  // the stencil takes the shape, not the tint
    else if (color.a <= 0.0f) return;

    Space space;
    ScreenRect r{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    const bool axisAligned = screen && std::fabs(m.at(0, 1)) < 1e-6f && std::fabs(m.at(1, 0)) < 1e-6f &&
                             m.at(0, 0) > 0.0f && m.at(1, 1) > 0.0f;
    if (axisAligned) {
        // straight into pixels: text lands on whole pixels
        space.pixels = true;
        space.sx = m.at(0, 0);
        space.sy = m.at(1, 1);
        space.textPixels = 1.0f;
        r = {m.at(0, 0) * r.x + m.at(0, 3), m.at(1, 1) * r.y + m.at(1, 3), r.width * space.sx, r.height * space.sy};
        batch.ClearTransform();
    } else {
        batch.SetTransform(m);
        space.textPixels = ColumnLength(m, 1) * (screen ? 1.0f : pixelsPerWorldUnit);
    }
    if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image, batch, r, space, color);
    else if (const auto* text = dynamic_cast<const Text*>(g)) DrawText(*text, batch, r, space, color);
    else batch.DrawRect(r, color);
    if (!shapeOnly) ++_drawn;
}

void UIRenderer::DrawImage(const Image& image, QuadBatch& batch, ScreenRect r, const Space& space, Color color) {
    const Sprite* sprite = image.sprite.get();
    const Texture2D* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    if (image.preserveAspect && tex && image.type != Image::Type::Sliced && tex->width > 0 && tex->height > 0) {
        const float aspect = static_cast<float>(tex->width) / tex->height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    switch (image.type) {
        case Image::Type::Sliced: {
            Sprite::Border b = image.SlicedBorder();
            if (!tex || b.IsZero() || tex->width <= 0 || tex->height <= 0) break;
            const float border[4] = {b.left * space.sx, b.bottom * space.sy, b.right * space.sx, b.top * space.sy};
            const Sprite::Border& px = sprite->border;
            const float uv[4] = {px.left / tex->width, px.bottom / tex->height, px.right / tex->width,
                                 px.top / tex->height};
            batch.DrawSliced(r, tex, color, border, uv);
            return;
        }
        case Image::Type::Filled: {
            QuadBatch::Fill method = QuadBatch::Fill::Horizontal;
            if (image.fillMethod == Image::FillMethod::Vertical) method = QuadBatch::Fill::Vertical;
            if (image.fillMethod == Image::FillMethod::Radial360) method = QuadBatch::Fill::Radial360;
            batch.DrawImageFilled(r, tex, color, image.fillAmount, method, image.fillOrigin, image.fillClockwise);
            return;
        }
        case Image::Type::Simple: break;
    }
    batch.DrawImage(r, tex, color);
}

void UIRenderer::DrawText(const Text& text, QuadBatch& batch, ScreenRect r, const Space& space, Color color) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const bool bold = text.fontStyle == FontStyle::Bold;
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float unit = space.pixels ? space.sy : 1.0f;  // draw units per canvas unit
    const float spacing = text.lineSpacing > 0.0f ? text.lineSpacing : 1.0f;
    std::vector<std::string_view>& lines = _lines;

    float size = static_cast<float>(text.fontSize);
    std::shared_ptr<Font> font;
    // other fonts than the built-in one are .ttf files of the assets folder
    const std::string fontName =
        text.font.empty() || text.font == "DejaVuSans" ? std::string() : Resources::AssetsDir() + "/" + text.font;
    auto layout = [&](float canvasSize) {
        font = Font::ForPixelSize(fontName, bold, canvasSize * unit * space.textPixels);
        if (font) TextLayout::BreakLines(*font, text.text, canvasSize * unit, r.width, wrap, lines);
    };
    if (text.resizeTextForBestFit) {
        // the largest whole size whose lines fit the rectangle
        int lo = std::max(1, text.resizeTextMinSize), hi = std::max(lo, text.resizeTextMaxSize);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            layout(static_cast<float>(mid));
            if (!font) return;
            float widest = 0.0f;
            for (std::string_view l : lines) widest = std::max(widest, font->MeasureWidth(l, mid * unit));
            bool fits = TextLayout::BlockHeight(*font, lines.size(), mid * unit, spacing) <= r.height + 0.5f &&
                        widest <= r.width + 0.5f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    layout(size);
    if (!font || lines.empty()) return;
    const float px = size * unit;
    if (text.verticalOverflow == VerticalWrapMode::Truncate)
        lines.resize(TextLayout::LinesThatFit(*font, lines.size(), px, spacing, r.height));
    if (lines.empty()) return;

    const QuadBatch::Align align = AlignOf(text.alignment);
    const float alpha = color.a;  // shadow and outline fade with the text
    if (text.shadowOffset.x != 0.0f || text.shadowOffset.y != 0.0f) {
        Color sc = text.shadowColor;
        sc.a *= alpha;
        ScreenRect s = r;
        s.x += text.shadowOffset.x * (space.pixels ? space.sx : 1.0f);
        s.y += text.shadowOffset.y * (space.pixels ? space.sy : 1.0f);
        batch.DrawTextLines(*font, lines, s, px, sc, align, spacing);
    }
    if (text.outlineWidth > 0.0f) {
        Color oc = text.outlineColor;
        oc.a *= alpha;
        const float w = text.outlineWidth * (space.pixels ? space.sy : 1.0f);
        // copies around a circle: 8 for thin outlines, 16 once the steps would show
        const float pixelsWide = w * (space.pixels ? 1.0f : space.textPixels);
        const int copies = pixelsWide > 4.0f ? 16 : 8;
        for (int k = 0; k < copies; ++k) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / copies;
            ScreenRect o = r;
            o.x += std::cos(a) * w;
            o.y += std::sin(a) * w;
            batch.DrawTextLines(*font, lines, o, px, oc, align, spacing);
        }
    }
    batch.DrawTextLines(*font, lines, r, px, color, align, spacing);
}
