/*
 * Turns a scene's canvases into quads for a QuadBatch: upright screen-space ones directly in
 * pixels, others through a matrix. Screen canvases take two calls: CollectScreenCanvases stores
 * their items and the last full cover, then DrawScreenCanvases draws from that cover onwards. Both
 * screen and world canvases end in DrawItems, which walks a flat item list and turns each mask
 * either into a clip shape of the batch or into counts in the stencil. DrawItem sets that state
 * and hands the graphic to DrawImage, DrawText or a plain rectangle.
 */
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
                // The cast relies on both enums giving the same number to the same comparison.
                s.compare = static_cast<S::Compare>(item.stencil);
                s.reference = item.stencilDepth;
            }
            break;
        case CanvasItem::Kind::MaskBegin:
            // counts up where the masks around it are all drawn
            s.compare = S::Compare::Equal;
            // An outermost mask (depth 1) tests for 0 and raises it to 1; one nested in it (depth
            // 2) tests for 1 and raises it to 2. So a nested mask counts only where its parent's
            // shape was drawn.
            s.reference = item.stencilDepth - 1;
            s.write = true;
            s.colorWrite = false;
            s.op = S::Op::Increment;
            break;
        case CanvasItem::Kind::MaskEnd:
            s.compare = S::Compare::Equal;
            // Undoes the matching begin: the same shape, drawn where the count equals this depth,
            // takes it back to depth - 1, so that following siblings find the count they expect.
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

// Holds as long as both enums list the nine-way anchors under the same numbers.
QuadBatch::Align AlignOf(TextAnchor a) { return static_cast<QuadBatch::Align>(static_cast<int>(a)); }

const Texture2D* TextureOf(const Image& image) {
    const Sprite* sprite = image.sprite.get();
    return sprite && sprite->texture ? sprite->texture.get() : nullptr;
}

/// A sliced image's borders in the units of its rectangle (sx, sy to them
/// from canvas units) and its sprite's borders as fractions of the texture;
/// false when the image is drawn stretched instead.
bool SlicedBorders(const Image& image, float sx, float sy, float border[4], float uv[4]) {
    const Texture2D* tex = TextureOf(image);
    if (image.type != Image::Type::Sliced) return false;
    Sprite::Border b = image.SlicedBorder();
    if (!tex || b.IsZero() || tex->width <= 0 || tex->height <= 0) return false;
    // The drawn border comes from SlicedBorder() and is scaled to the rectangle's units, while the
    // texture fractions below come from the sprite's own border. A sprite border of 16 on a
    // texture 64 wide gives 0.25, whatever size the border is drawn at.
    border[0] = b.left * sx;
    border[1] = b.bottom * sy;
    border[2] = b.right * sx;
    border[3] = b.top * sy;
    const Sprite::Border& px = image.sprite->border;
    uv[0] = px.left / tex->width;
    uv[1] = px.bottom / tex->height;
    uv[2] = px.right / tex->width;
    uv[3] = px.top / tex->height;
    return true;
}

/// The rectangle narrowed to the sprite's proportions where the image keeps them.
void FitAspect(const Image& image, ScreenRect& r) {
    const Texture2D* tex = TextureOf(image);
    if (!image.preserveAspect || !tex || image.type == Image::Type::Sliced || tex->width <= 0 || tex->height <= 0)
        return;
    const float aspect = static_cast<float>(tex->width) / tex->height;
    // A 200×100 rectangle with a square texture has ratio 2 > 1, so the width becomes 100 and x
    // moves by 50 to keep it centred. A rectangle too tall is shortened the same way.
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

}  // namespace

void UIRenderer::DrawWorldCanvases(const Scene* scene, QuadBatch& batch, Vector3 cameraPos, Vector3 cameraForward,
                                   float pixelsPerUnitAtOne) {
    _drawn = 0;
    Canvas::RootsInDrawOrder(scene, _roots);
    for (Canvas* c : _roots) {
        if (c->isScreenSpace()) continue;
        const Matrix4x4 toWorld = c->canvasToWorld();
        // One depth, that of the canvas origin, serves the whole canvas: it decides whether the
        // canvas is drawn and how large its text is in pixels. With 800 pixels per unit at
        // distance 1, a canvas at depth 4 gets 200.
        float depth = Vector3::Dot(toWorld.GetPosition() - cameraPos, cameraForward);
        if (depth <= 0.0f) continue;  // behind the camera
        CollectCanvasItems(*c, _items);
        DrawItems(_items, 0, batch, toWorld, false, pixelsPerUnitAtOne / depth);
    }
    batch.ClearTransform();
    batch.SetStencil({});
}

bool UIRenderer::CollectScreenCanvases(const Scene* scene, int width, int height) {
    _screenCount = 0;
    // Zero for both also means "no cover": DrawScreenCanvases then starts at the first item of the
    // first canvas.
    _coverCanvas = _coverItem = 0;
    bool covered = false;
    if (scene) Canvas::RootsInDrawOrder(scene, _roots);
    else _roots.clear();
    for (Canvas* c : _roots) {
        if (!c->isScreenSpace()) continue;
        // Entries of earlier frames are reused with their item memory, so _screen may be longer
        // than the frame needs; only the first _screenCount entries are current.
        if (_screen.size() == _screenCount) _screen.emplace_back();
        ScreenCanvas& sc = _screen[_screenCount++];
        sc.toTarget = c->canvasToWorld();
        CollectCanvasItems(*c, sc.items);
        for (size_t i = sc.items.size(); i-- > 0;)
            if (Covers(sc.items[i], sc.toTarget, width, height)) {
                // No break out of the canvas loop: roots come in draw order, so a cover in a later
                // canvas must replace this one.
                covered = true;
                _coverCanvas = _screenCount - 1;
                _coverItem = i;
                break;
            }
    }
    return covered;
}

void UIRenderer::DrawScreenCanvases(QuadBatch& batch) {
    _drawn = 0;
    // With a cover at item 3 of canvas 1, canvas 0 is skipped, canvas 1 starts at item 3 and later
    // canvases are drawn whole. Starting mid-list splits no mask, since Covers accepts only items
    // outside any mask. The stored items point at the scene's graphics, which must still exist
    // here.
    for (size_t k = _coverCanvas; k < _screenCount; ++k)
        DrawItems(_screen[k].items, k == _coverCanvas ? _coverItem : 0, batch, _screen[k].toTarget, true, 1.0f);
    batch.ClearTransform();
    batch.SetStencil({});
}

bool UIRenderer::Covers(const CanvasItem& item, const Matrix4x4& canvasToTarget, int width, int height) {
    if (item.kind != CanvasItem::Kind::Draw || item.stencil != StencilCompare::Disabled || item.stencilDepth != 0)
        return false;
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || image->type != Image::Type::Simple) return false;
    const Sprite* sprite = image->sprite.get();
    if (sprite && sprite->texture && sprite->texture != Texture2D::White()) return false;
    if (image->drawColor().a * item.alpha < 1.0f) return false;
    ScreenRect r;
    // Place reports pixels only for an upright, unmirrored item; in the other case r stays in
    // local units and could not be compared with the target's size.
    if (!Place(item, canvasToTarget * item.toCanvas, true, 1.0f, r).pixels) return false;  // turned or mirrored
    // every pixel's centre inside it (a quarter pixel to spare for rounding)
    const float spare = 0.25f;
    return r.x <= spare && r.y <= spare && r.x + r.width >= width - spare && r.y + r.height >= height - spare;
}

void UIRenderer::DrawItems(const std::vector<CanvasItem>& items, size_t firstItem, QuadBatch& batch,
                           const Matrix4x4& canvasToTarget, bool screen, float pixelsPerWorldUnit) {
    size_t clipEnd = SIZE_MAX;  // the end of the mask the shader tests
    for (size_t i = firstItem; i < items.size(); ++i) {
        const CanvasItem& item = items[i];
        // The end of a clipped mask is not drawn, because its beginning never went into the
        // stencil and there is no count to take back.
        if (i == clipEnd) {
            clipEnd = SIZE_MAX;
            batch.ClearClip();
            continue;
        }
        const Matrix4x4 m = canvasToTarget * item.toCanvas;
        if (item.kind == CanvasItem::Kind::MaskBegin && clipEnd == SIZE_MAX) {
            const size_t end = ShaderMaskEnd(items, i);
            // MaskShape may leave _clip half filled when it refuses. That does no harm, as _clip
            // is read only while clipEnd is set; the mask then falls through to the stencil.
            if (end != SIZE_MAX && MaskShape(item, m, screen, _clip)) {
                clipEnd = end;
                continue;
            }
        }
        // Skipping both its begin and its end keeps the counts balanced. Items inside that compare
        // for equality look for a depth the stencil never reached.
        if (item.kind != CanvasItem::Kind::Draw && !item.graphic) continue;  // a mask without a shape masks everything
        DrawItem(item, batch, m, screen, pixelsPerWorldUnit, item.kind != CanvasItem::Kind::Draw,
                 clipEnd != SIZE_MAX);
    }
    batch.ClearClip();
}

// Index of the end of a mask that a single clip can replace, or SIZE_MAX when it needs the
// stencil. It must be outermost, have a graphic and contain no other mask, as the batch is given
// one clip at a time.
size_t UIRenderer::ShaderMaskEnd(const std::vector<CanvasItem>& items, size_t begin) {
    if (items[begin].stencilDepth != 1 || !items[begin].graphic) return SIZE_MAX;
    for (size_t j = begin + 1; j < items.size(); ++j) {
        if (items[j].kind == CanvasItem::Kind::MaskBegin) return SIZE_MAX;  // masks inside it count in the stencil
        if (items[j].kind == CanvasItem::Kind::MaskEnd) return j;
    }
    return SIZE_MAX;
}

UIRenderer::Space UIRenderer::Place(const CanvasItem& item, const Matrix4x4& m, bool screen, float pixelsPerWorldUnit,
                                    ScreenRect& r) {
    Space space;
    r = {item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    const bool axisAligned = screen && std::fabs(m.at(0, 1)) < 1e-6f && std::fabs(m.at(1, 0)) < 1e-6f &&
                             m.at(0, 0) > 0.0f && m.at(1, 1) > 0.0f;
    if (axisAligned) {
        // straight into pixels: text lands on whole pixels
        space.pixels = true;
        space.sx = m.at(0, 0);
        space.sy = m.at(1, 1);
        space.textPixels = 1.0f;
        // With scale 2 and offset 10, a rectangle at x 5 and 20 wide lands at x 20 and is 40 wide.
        r = {m.at(0, 0) * r.x + m.at(0, 3), m.at(1, 1) * r.y + m.at(1, 3), r.width * space.sx, r.height * space.sy};
    } else {
        // Here the rectangle stays local and the matrix places it, so text needs its real size
        // separately: column 1 is the local y axis. At 0.01 world units per local unit and 200
        // pixels per world unit, one local unit is 2 pixels.
        space.textPixels = ColumnLength(m, 1) * (screen ? 1.0f : pixelsPerWorldUnit);
    }
    return space;
}

bool UIRenderer::MaskShape(const CanvasItem& mask, const Matrix4x4& m, bool screen, QuadBatch::Clip& clip) {
    const Graphic* g = mask.graphic;
    if (!g || dynamic_cast<const Text*>(g)) return false;
    // Starts from a fresh clip, since SlicedBorders leaves the borders untouched when it returns
    // false and those of the previous mask would remain.
    clip = QuadBatch::Clip{};
    const Space space = Place(mask, m, screen, 1.0f, clip.rect);
    // The clip is tested in the space of its rectangle: already the target's when placed in
    // pixels, otherwise reached through the inverse matrix.
    clip.fromTarget = space.pixels ? Matrix4x4::identity() : m.inverse();
    const auto* image = dynamic_cast<const Image*>(g);
    if (!image) return true;  // a plain rectangle
    if (image->type == Image::Type::Filled) return false;
    clip.texture = TextureOf(*image);
    if (SlicedBorders(*image, space.sx, space.sy, clip.border, clip.borderUV)) return true;
    FitAspect(*image, clip.rect);
    return true;
}

void UIRenderer::DrawItem(const CanvasItem& item, QuadBatch& batch, const Matrix4x4& m, bool screen,
                          float pixelsPerWorldUnit, bool shapeOnly, bool clipped) {
    const Graphic* g = item.graphic;
    if (!g) return;
    if (clipped) {
        // the stencil's comparison with one mask around: stored 1 inside it, 0 outside
        using Show = QuadBatch::Clip::Show;
        Show show = Show::Everywhere;
        // The reference is the left operand, as in GL. With reference 1, Less (1 < 1, 1 < 0)
        // passes nowhere, LessEqual only inside, Greater (1 > 0) only outside, and GreaterEqual in
        // both places.
        switch (item.stencil) {
            case StencilCompare::Never:
            case StencilCompare::Less: return;
            case StencilCompare::Equal:
            case StencilCompare::LessEqual: show = Show::Inside; break;
            case StencilCompare::Greater:
            case StencilCompare::NotEqual: show = Show::Outside; break;
            case StencilCompare::Disabled:
            case StencilCompare::GreaterEqual:
            case StencilCompare::Always: break;
        }
        _clip.show = show;
        batch.SetClip(_clip);
        batch.SetStencil({});
    } else {
        batch.SetStencil(StencilFor(item, shapeOnly));
    }
    Color color = g->drawColor();
    color.a *= item.alpha;
    // This also keeps a fully transparent mask graphic from returning early, which would leave its
    // begin or end uncounted.
    if (shapeOnly) color = Color::white();  // the stencil takes the shape, not the tint
    else if (color.a <= 0.0f) return;

    ScreenRect r;
    const Space space = Place(item, m, screen, pixelsPerWorldUnit, r);
    // A rectangle in pixels already includes the matrix; keeping a transform set would apply a
    // placement twice.
    if (space.pixels) batch.ClearTransform();
    else batch.SetTransform(m);
    if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image, batch, r, space, color);
    else if (const auto* text = dynamic_cast<const Text*>(g)) DrawText(*text, batch, r, space, color);
    else batch.DrawRect(r, color);
    if (!shapeOnly) ++_drawn;
}

void UIRenderer::DrawImage(const Image& image, QuadBatch& batch, ScreenRect r, const Space& space, Color color) {
    const Texture2D* tex = TextureOf(image);
    float border[4], uv[4];
    if (SlicedBorders(image, space.sx, space.sy, border, uv)) {
        batch.DrawSliced(r, tex, color, border, uv);
        return;
    }
    FitAspect(image, r);
    switch (image.type) {
        // Reached when SlicedBorders found no usable borders or texture; the image is then
        // stretched over the whole rectangle.
        case Image::Type::Sliced: break;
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
    // Line breaking measures in the rectangle's units, while the font is chosen for the size on
    // the target. At size 20 with unit 1 and textPixels 2, lines are broken at 20 but the font is
    // made for 40. Each call replaces both font and lines.
    auto layout = [&](float canvasSize) {
        font = Font::ForPixelSize(fontName, bold, canvasSize * unit * space.textPixels);
        if (font) TextLayout::BreakLines(*font, text.text, canvasSize * unit, r.width, wrap, lines);
    };
    if (text.resizeTextForBestFit) {
        // the largest whole size whose lines fit the rectangle
        int lo = std::max(1, text.resizeTextMinSize), hi = std::max(lo, text.resizeTextMaxSize);
        // If not even the smallest size fits, it is used anyway. From 10 to 40 the search tries 25
        // first, then 33 if that fits or 17 if not.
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
    // Needed after the search too: its last try may have been a size that did not fit, leaving
    // that size's font and lines behind.
    layout(size);
    if (!font || lines.empty()) return;
    const float px = size * unit;
    if (text.verticalOverflow == VerticalWrapMode::Truncate)
        lines.resize(TextLayout::LinesThatFit(*font, lines.size(), px, spacing, r.height));
    if (lines.empty()) return;

    const QuadBatch::Align align = AlignOf(text.alignment);
    const float alpha = color.a;  // shadow and outline fade with the text
    // Shadow, outline and text are drawn in this order so that each lies over the one before. All
    // reuse the same lines, whose views point into text.text.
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
            // With 8 copies the step is 45 degrees: copy 0 is shifted by w along x, copy 2 by w
            // along y.
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / copies;
            ScreenRect o = r;
            o.x += std::cos(a) * w;
            o.y += std::sin(a) * w;
            batch.DrawTextLines(*font, lines, o, px, oc, align, spacing);
        }
    }
    batch.DrawTextLines(*font, lines, r, px, color, align, spacing);
}
