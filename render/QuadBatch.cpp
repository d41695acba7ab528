/*
 * Queues 2D quads, triangles and text on the CPU and turns them into few indexed GL draws. Drawing
 * calls append vertices and indices to the latest run, a contiguous stretch with one stencil state
 * and a limited set of textures. At a flush, MergeRuns regroups the runs into draws where their
 * pixel boxes allow a change of order, and FlushWith uploads and issues them. Transform, clip and
 * stencil state affect what is queued after they are set, and each flush resets them along with
 * the geometry. Textures are held as plain pointers, so they must live until the flush.
 */
#include "render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/rendering/Texture2D.h"
#include "render/Font.h"
#include "render/GpuCache.h"

namespace {
// aSlot packs the texture slot, the mask's slot and the mask mode as floats, rounded back to
// integers here. The mask's slot may be -1 and needs floor: int() cuts toward zero, so -1 + 0.5 =
// -0.5 would become slot 0. vClip is interpolated because it holds distances to the mask's edges;
// the values that stay the same over a primitive are flat.
const char* kVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aSlot;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec4 aClipBorder;
layout(location = 6) in vec4 aClipBorderUV;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
flat out int vSlot;
flat out int vClipSlot;
flat out int vClipShow;
out vec4 vClip;
flat out vec4 vClipBorder;
flat out vec4 vClipBorderUV;
void main() {
    vUV = aUV;
    vColor = aColor;
    vSlot = int(aSlot.x + 0.5);
    vClipSlot = int(floor(aSlot.y + 0.5));
    vClipShow = int(aSlot.z + 0.5);
    vClip = aClip;
    vClipBorder = aClipBorder;
    vClipBorderUV = aClipBorderUV;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";
// GLSL ES 3.00 allows only constant indices into a sampler array, hence the branches in SampleAt.
// Slice by numbers, with borders of 10 that show 0.2 of the texture: 5 from the first edge gives 5
// / 10 * 0.2 = 0.1, and the middle of a width of 100 gives 0.2 + 40 / 80 * 0.6 = 0.5. A vClipShow
// of 1 keeps what is inside the mask, any other non-zero value what is outside.
const char* kFS = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
flat in int vSlot;
flat in int vClipSlot;
flat in int vClipShow;
in highp vec4 vClip;
flat in highp vec4 vClipBorder;
flat in highp vec4 vClipBorderUV;
uniform sampler2D uTex[8];
uniform float uAlphaClip;
uniform float uMaskAlpha;
out vec4 oColor;
// The textures have no mipmaps and minify as they magnify, so a sample
// inside a branch reads what it would outside one.
vec4 SampleAt(int slot, vec2 uv) {
    if (slot < 4) {
        if (slot < 2) return slot == 0 ? texture(uTex[0], uv) : texture(uTex[1], uv);
        return slot == 2 ? texture(uTex[2], uv) : texture(uTex[3], uv);
    }
    if (slot < 6) return slot == 4 ? texture(uTex[4], uv) : texture(uTex[5], uv);
    return slot == 6 ? texture(uTex[6], uv) : texture(uTex[7], uv);
}
// One axis of a nine-sliced mask: the texture coordinate at d0 from its
// first edge and d1 from its second, the borders b0, b1 showing uv0, uv1 of
// the texture and the middle stretched.
highp float Slice(highp float d0, highp float d1, highp float b0, highp float b1, highp float uv0,
                  highp float uv1) {
    if (d0 < b0) return d0 / b0 * uv0;
    if (d1 < b1) return 1.0 - d1 / b1 * uv1;
    return uv0 + (d0 - b0) / max(d0 + d1 - b0 - b1, 1e-6) * (1.0 - uv0 - uv1);
}
bool InsideMask() {
    if (vClip.x < 0.0 || vClip.y < 0.0 || vClip.z < 0.0 || vClip.w < 0.0) return false;
    if (vClipSlot < 0) return true;
    highp vec2 uv = vec2(Slice(vClip.x, vClip.z, vClipBorder.x, vClipBorder.z, vClipBorderUV.x, vClipBorderUV.z),
                         Slice(vClip.y, vClip.w, vClipBorder.y, vClipBorder.w, vClipBorderUV.y, vClipBorderUV.w));
    return SampleAt(vClipSlot, uv).a >= uMaskAlpha;
}
void main() {
    // a mask carried by the vertices: shown on one side of it only (a branch
    // of its own, so that what no mask clips skips the mask's test)
    if (vClipShow != 0) {
        if (InsideMask() != (vClipShow == 1)) discard;
    }
    oColor = SampleAt(vSlot, vUV) * vColor;
    // masks mark the stencil only where they are visible
    if (oColor.a < uAlphaClip) discard;
}
)";

/// Borders wider than the rectangle shrink in proportion (as DrawSliced draws them).
void FitBorders(float width, float height, const float in[4], float out[4]) {
    // The order is left, bottom, right, top, and negative borders count as zero. The axes are
    // fitted apart from each other: borders of 80 and 40 in a width of 100 get k = 100 / 120 and
    // become about 66.7 and 33.3, which leaves no middle.
    float l = std::max(in[0], 0.0f), b = std::max(in[1], 0.0f);
    float rt = std::max(in[2], 0.0f), t = std::max(in[3], 0.0f);
    if (l + rt > width) {
        float k = width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > height) {
        float k = height / (b + t);
        b *= k;
        t *= k;
    }
    out[0] = l;
    out[1] = b;
    out[2] = rt;
    out[3] = t;
}
}  // namespace

// Deletes act on the current context, so the one used in Init must be current here.
QuadBatch::~QuadBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

// The cache is borrowed and must outlive the flushes that use it. Needs a current GL context.
bool QuadBatch::Init(GpuCache* cache) {
    _cache = cache;
    if (!_shader.Build("overlay", kVS, kFS)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    return true;
}

// Finds or opens the run for the next primitive and returns the slot of its texture, with the
// mask's slot in clipSlot, or -1 when no mask texture applies. Call it before pushing vertices,
// since a new run records the current vertex and index counts as its start; the caller then adds
// its indices to the run's indexCount. A null texture takes a slot like any other and is drawn as
// white.
float QuadBatch::BeginRun(const Texture2D* texture, float& clipSlot) {
    const bool clipTexture = _clip.show != Clip::Show::Everywhere && _clip.texture;
    const Texture2D* wanted[2] = {texture, clipTexture ? _clip.texture : nullptr};
    // A mask that uses the drawn texture itself needs no second slot.
    const int count = clipTexture && _clip.texture != texture ? 2 : 1;
    float slots[2] = {0.0f, 0.0f};
    bool placed = false;
    // Only the last run can grow, because runs are contiguous ranges. Joining earlier ones is left
    // to MergeRuns.
    if (!_runs.empty() && _runs.back().stencil == _stencil) {
        Run& run = _runs.back();
        int found[2] = {-1, -1}, missing = 0;
        for (int w = 0; w < count; ++w) {
            for (int i = 0; i < run.textureCount; ++i)
                if (run.textures[i] == wanted[w]) found[w] = i;
            missing += found[w] < 0 ? 1 : 0;
        }
        // Missing textures are counted before any is added, so that both fit or neither goes in.
        // With 8 slots, a run of 7 textures refuses a primitive that brings 2 new ones.
        if (run.textureCount + missing <= kTextureSlots) {
            for (int w = 0; w < count; ++w) {
                if (found[w] < 0) {
                    found[w] = run.textureCount;
                    run.textures[run.textureCount++] = wanted[w];
                }
                slots[w] = static_cast<float>(found[w]);
            }
            placed = true;
        }
    }
    if (!placed) {
        Run run{};
        for (int w = 0; w < count; ++w) {
            run.textures[w] = wanted[w];
            slots[w] = static_cast<float>(w);
        }
        run.textureCount = count;
        run.stencil = _stencil;
        run.firstIndex = _indices.size();
        run.firstVertex = _vertices.size();
        _runs.push_back(run);
    }
    clipSlot = !clipTexture ? -1.0f : (count == 2 ? slots[1] : slots[0]);
    return slots[0];
}

// Slots are filled in after the push because vertices may be built before BeginRun has chosen
// them, as for the radial fan.
void QuadBatch::SetSlots(size_t first, float slot, float clipSlot) {
    for (size_t i = first; i < _vertices.size(); ++i) {
        _vertices[i].slot = slot;
        _vertices[i].clipSlot = clipSlot;
    }
}

// Applies the transform, then measures the point against the mask in the mask's own space. The
// distances run left, bottom, right, top, and a negative one means outside: with r.x = 10 and
// r.width = 100, q.x = 30 gives 20 and 80, while q.x = 5 gives -5 and 105. They change linearly
// over a primitive, so interpolation clips each pixel without cutting the geometry.
QuadBatch::Vertex QuadBatch::MakeVertex(float x, float y, float u, float v, Color c) const {
    Vertex out{};
    Vector3 p(x, y, 0.0f);
    if (_hasTransform) p = _transform.MultiplyPoint(p);
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    out.u = u;
    out.v = v;
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
    out.a = c.a;
    out.clipSlot = -1.0f;
    if (_clip.show != Clip::Show::Everywhere) {
        const Vector3 q = _clip.fromTarget.MultiplyPoint(p);
        const ScreenRect& r = _clip.rect;
        out.clipShow = static_cast<float>(_clip.show);
        out.clip[0] = q.x - r.x;
        out.clip[1] = q.y - r.y;
        out.clip[2] = r.x + r.width - q.x;
        out.clip[3] = r.y + r.height - q.y;
        for (int i = 0; i < 4; ++i) {
            out.clipBorder[i] = _clip.border[i];
            out.clipBorderUV[i] = _clip.borderUV[i];
        }
    }
    return out;
}

void QuadBatch::SetClip(const Clip& clip) {
    _clip = clip;
    // Only the border sizes are fitted. borderUV stays as given, so a shrunken border still shows
    // its whole part of the texture.
    FitBorders(clip.rect.width, clip.rect.height, clip.border, _clip.border);
}

void QuadBatch::SetTransform(const Matrix4x4& m) {
    _transform = m;
    // The flag also turns off pixel snapping in DrawTextLines, so setting an identity matrix is
    // not the same as ClearTransform.
    _hasTransform = true;
}

void QuadBatch::ClearTransform() {
    _transform = Matrix4x4::identity();
    _hasTransform = false;
}

// Leaves _quads alone; the caller counts the finished shape.
void QuadBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture) {
    float clipSlot = -1.0f;
    const float slot = BeginRun(texture, clipSlot);
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (const Vertex* v : {&a, &b, &c}) _vertices.push_back(*v);
    SetSlots(base, slot, clipSlot);
    _indices.insert(_indices.end(), {base, base + 1, base + 2});
    _runs.back().indexCount += 3;
}

// Corners go round the quad, as the split into 0, 1, 2 and 0, 2, 3 shares the diagonal from 0 to
// 2. A colour with no alpha queues nothing, so it marks no stencil either.
void QuadBatch::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Texture2D* texture, Color color) {
    if (color.a <= 0.0f) return;
    float clipSlot = -1.0f;
    const float slot = BeginRun(texture, clipSlot);
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back(MakeVertex(corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color));
    SetSlots(base, slot, clipSlot);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _runs.back().indexCount += 6;
    ++_quads;
}

void QuadBatch::DrawRect(ScreenRect r, Color color) { DrawImage(r, nullptr, color); }

void QuadBatch::DrawImage(ScreenRect r, const Texture2D* texture, Color color, float u0, float v0, float u1,
                          float v1) {
    // From the bottom left, with y upward; v0 belongs to the bottom edge.
    const Vector2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    DrawQuad(c, uv, texture, color);
}

// Shows a part of the image, cropped rather than squeezed: rectangle and texture range shrink
// together. A horizontal fill of 0.25 on a width of 200 covers the first 50 with u from 0 to 0.25,
// or with origin 1 the last 50 with u from 0.75 to 1. The radial fill does not use origin.
void QuadBatch::DrawImageFilled(ScreenRect r, const Texture2D* texture, Color color, float fill, QuadBatch::Fill method,
                                int origin, bool clockwise) {
    fill = Mathf::Clamp01(fill);
    if (fill <= 0.0f) return;
    switch (method) {
        case QuadBatch::Fill::Horizontal:
            if (origin == 1)
                DrawImage({r.x + r.width * (1.0f - fill), r.y, r.width * fill, r.height}, texture, color, 1.0f - fill,
                          0.0f, 1.0f, 1.0f);
            else
                DrawImage({r.x, r.y, r.width * fill, r.height}, texture, color, 0.0f, 0.0f, fill, 1.0f);
            return;
        case QuadBatch::Fill::Vertical:
            if (origin == 1)
                DrawImage({r.x, r.y + r.height * (1.0f - fill), r.width, r.height * fill}, texture, color, 0.0f,
                          1.0f - fill, 1.0f, 1.0f);
            else
                DrawImage({r.x, r.y, r.width, r.height * fill}, texture, color, 0.0f, 0.0f, 1.0f, fill);
            return;
        case QuadBatch::Fill::Radial360: {
            // The fan goes through Triangle, which lacks the alpha test of DrawQuad.
            if (color.a <= 0.0f) return;
            // a fan from the centre, from twelve o'clock, in segments short
            // enough that the rim stays on the rectangle
            const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
            const float side = clockwise ? 1.0f : -1.0f;
            // Maps a fraction of a turn to the rectangle's rim. At 0.125 clockwise, dx and dy are
            // both about 0.707, so k is about 1.414 and u and v reach 1, the top right corner. The
            // larger of the two is never below about 0.7, so the division holds.
            auto at = [&](float turn) {
                float a = turn * 2.0f * Mathf::PI;
                float dx = side * std::sin(a), dy = std::cos(a);
                float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
                float u = 0.5f + 0.5f * dx * k, v = 0.5f + 0.5f * dy * k;
                return MakeVertex(r.x + u * r.width, r.y + v * r.height, u, v, color);
            };
            const Vertex centre = MakeVertex(cx, cy, 0.5f, 0.5f, color);
            // split at every eighth so each triangle stays within one edge of the square
            float t = 0.0f;
            while (t < fill - 1e-6f) {
                // Steps to the next eighth or to the end of the fill: a fill of 0.3 stops at
                // 0.125, 0.25 and 0.3.
                float next = std::min(fill, std::floor(t * 8.0f + 1.0f + 1e-6f) / 8.0f);
                // Swapping the rim points gives both directions the same winding.
                if (clockwise) Triangle(centre, at(t), at(next), texture);
                else Triangle(centre, at(next), at(t), texture);
                t = next;
            }
            ++_quads;
            return;
        }
    }
}

// Cuts the rectangle and the texture into a 3 by 3 grid, so corners keep their size while edges
// and middle stretch. A width of 100 at x 0 with side borders of 10 has its columns at 0, 10, 90
// and 100.
void QuadBatch::DrawSliced(ScreenRect r, const Texture2D* texture, Color color, const float border[4],
                           const float borderUV[4]) {
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    float fitted[4];
    FitBorders(r.width, r.height, border, fitted);
    const float l = fitted[0], b = fitted[1], rt = fitted[2], t = fitted[3];
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    const float us[4] = {0.0f, borderUV[0], 1.0f - borderUV[2], 1.0f};
    const float vs[4] = {0.0f, borderUV[1], 1.0f - borderUV[3], 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells vanish where a border is zero or the fitted borders use up the whole length.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            const Vector2 c[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            const Vector2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            DrawQuad(c, uv, texture, color);
        }
}

void QuadBatch::DrawText(const Font& font, std::string_view text, ScreenRect rect, float pixelSize, Color color,
                         QuadBatch::Align alignment) {
    if (text.empty()) return;
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Runs one step past the last character so that the final line is added too. Empty lines are
    // kept: "a\n\nb" gives three lines, and a trailing newline adds an empty one. The views point
    // into text, without copies.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    DrawTextLines(font, lines, rect, pixelSize, color, alignment, 1.0f);
}

// Lays out the lines as one block, y upward, and draws each glyph as a quad from the font's atlas.
// Lines are not wrapped or cut at the rectangle, which serves for alignment only.
void QuadBatch::DrawTextLines(const Font& font, const std::vector<std::string_view>& lines, ScreenRect rect,
                              float pixelSize, Color color, QuadBatch::Align alignment, float lineSpacing) {
    if (lines.empty() || pixelSize <= 0.0f || color.a <= 0.0f) return;
    const float s = pixelSize / font.bakePixelHeight();
    const float lineH = font.LineHeight(pixelSize) * lineSpacing;
    const float blockH = font.Ascent(pixelSize) + font.Descent(pixelSize) + lineH * (lines.size() - 1);
    const int a = static_cast<int>(alignment);
    // Alignment values run row by row, three to a row: 5 gives row 1 and column 2, the middle
    // right.
    const int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower
    float top;
    if (row == 0) top = rect.y + rect.height;
    else if (row == 1) top = rect.y + (rect.height + blockH) * 0.5f;
    else top = rect.y + blockH;
    float baseline = top - font.Ascent(pixelSize);
    const Texture2D* atlas = &font.atlas();
    // whole pixels keep small text crisp (in pixel space only)
    const bool snap = !_hasTransform;
    for (std::string_view line : lines) {
        float w = font.MeasureWidth(line, pixelSize);
        float pen = col == 0 ? rect.x : (col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w);
        // Rounding goes into a copy, so that fractions of the line height do not add up as errors
        // from line to line. Likewise only the start of pen is rounded, not each advance.
        float base = baseline;
        if (snap) {
            pen = std::round(pen);
            base = std::round(base);
        }
        for (size_t i = 0; i < line.size();) {
            // Moves i past the character it decodes; the loop has no other step.
            int cp = Font::NextCodepoint(line, i);
            const Font::Glyph& g = font.DrawnGlyph(cp);
            // A glyph with an empty box, such as a space, draws nothing but still advances the
            // pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const Vector2 c[4] = {{pen + g.x0 * s, base + g.y0 * s},
                                      {pen + g.x1 * s, base + g.y0 * s},
                                      {pen + g.x1 * s, base + g.y1 * s},
                                      {pen + g.x0 * s, base + g.y1 * s}};
                const Vector2 uv[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
                DrawQuad(c, uv, atlas, color);
            }
            pen += g.advance * s;
        }
        baseline -= lineH;
    }
}

// Drops the drawing state as well as the geometry, so transform, clip and stencil must be set
// again for the next batch.
void QuadBatch::Clear() {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    _quads = 0;
    _stencil = Stencil{};
    _clip = Clip{};
    ClearTransform();
}

void QuadBatch::Flush(int width, int height) {
    // pixels (origin bottom-left) to clip space; z is flattened
    Matrix4x4 m;
    // Maps 0 to width onto -1 to 1: at a width of 800, x = 400 becomes 400 * 2 / 800 - 1 = 0.
    m.at(0, 0) = width > 0 ? 2.0f / width : 0.0f;
    m.at(1, 1) = height > 0 ? 2.0f / height : 0.0f;
    m.at(2, 2) = 0.0f;
    m.at(0, 3) = -1.0f;
    m.at(1, 3) = -1.0f;
    FlushWith(m, width, height, false);
}

// Takes the queued positions, after any transform set while queuing, as world positions. They are
// tested against the depth buffer but not written to it.
void QuadBatch::FlushInWorld(const Matrix4x4& viewProj, int width, int height) {
    FlushWith(viewProj, width, height, true);
}

// Works in three passes: a pixel box for each run, a draw for each visible run, then new slots and
// a new index list. _draws describes the draws and _members lists the runs of each. Vertices stay
// in place but their slot numbers are overwritten, so this may run only once on a queued batch.
void QuadBatch::MergeRuns(const Matrix4x4& matrix, int width, int height) {
    // Where each run lands on the target: its vertices through the matrix.
    // A vertex at or behind the eye makes the box the whole plane.
    _boxes.resize(_runs.size());
    for (size_t r = 0; r < _runs.size(); ++r) {
        const size_t end = r + 1 < _runs.size() ? _runs[r + 1].firstVertex : _vertices.size();
        Box box{1e30f, 1e30f, -1e30f, -1e30f};
        for (size_t i = _runs[r].firstVertex; i < end; ++i) {
            const Vertex& v = _vertices[i];
            const float cx = matrix.at(0, 0) * v.x + matrix.at(0, 1) * v.y + matrix.at(0, 2) * v.z + matrix.at(0, 3);
            const float cy = matrix.at(1, 0) * v.x + matrix.at(1, 1) * v.y + matrix.at(1, 2) * v.z + matrix.at(1, 3);
            const float cw = matrix.at(3, 0) * v.x + matrix.at(3, 1) * v.y + matrix.at(3, 2) * v.z + matrix.at(3, 3);
            // Written as a negation so that a NaN takes this path too. A box over the whole plane
            // overlaps everything, which keeps other runs from being moved across this one.
            if (!(cw > 1e-6f)) {
                box = {-1e30f, -1e30f, 1e30f, 1e30f};
                break;
            }
            const float px = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
            const float py = (cy / cw * 0.5f + 0.5f) * static_cast<float>(height);
            // One pixel of margin takes up rounding; at worst a possible merge is given up.
            box.x0 = std::min(box.x0, px - 1.0f);
            box.y0 = std::min(box.y0, py - 1.0f);
            box.x1 = std::max(box.x1, px + 1.0f);
            box.y1 = std::max(box.y1, py + 1.0f);
        }
        _boxes[r] = box;
    }
    // Each run joins the latest draw of its stencil state with room for its
    // textures, unless a draw after that one covers a pixel the run covers
    // (then the run cannot be drawn before it and starts a draw of its own).
    constexpr size_t kLookBack = 48;
    _draws.clear();
    size_t used = 0;
    for (uint32_t r = 0; r < _runs.size(); ++r) {
        const Run& run = _runs[r];
        // nothing of a run wholly off the target is drawn (its stencil
        // marks too would land off it)
        const Box& box = _boxes[r];
        const bool off = box.x1 < 0.0f || box.y1 < 0.0f || box.x0 > static_cast<float>(width) ||
                         box.y0 > static_cast<float>(height);
        if (run.indexCount == 0 || off) continue;
        size_t target = SIZE_MAX;
        // Goes from the newest draw back: with 100 draws, d runs from 99 down to 52.
        for (size_t d = _draws.size(); d-- > 0 && _draws.size() - d <= kLookBack;) {
            Run& draw = _draws[d];
            if (draw.stencil == run.stencil) {
                // Room is what remains after the textures the draw lacks. A draw of 6 and a run of
                // 3 that share one leave 8 - 6 - 2 = 0, which still fits.
                int room = kTextureSlots - draw.textureCount;
                for (int i = 0; i < run.textureCount && room >= 0; ++i) {
                    bool present = false;
                    for (int k = 0; k < draw.textureCount; ++k) present |= draw.textures[k] == run.textures[i];
                    room -= present ? 0 : 1;
                }
                if (room >= 0) {
                    // Overlap with this draw itself does no harm, since its indices keep the
                    // queued order. Only the draws passed over on the way here had to be clear of
                    // the run.
                    target = d;
                    break;
                }
            }
            bool overlaps = false;
            // Checked for draws of another stencil state too, and for those without room, since
            // the run would be drawn ahead of them.
            for (uint32_t m : _members[d]) overlaps |= _boxes[m].Overlaps(_boxes[r]);
            if (overlaps) break;
        }
        if (target == SIZE_MAX) {
            target = _draws.size();
            Run draw{};
            draw.stencil = run.stencil;
            _draws.push_back(draw);
            // _members may hold more lists than there are draws, kept from earlier flushes for
            // reuse; only the first used entries count now.
            if (_members.size() <= used) _members.emplace_back();
            _members[used++].clear();
        }
        Run& draw = _draws[target];
        // the draw's slot of each of the run's textures
        for (int i = 0; i < run.textureCount; ++i) {
            int k = 0;
            while (k < draw.textureCount && draw.textures[k] != run.textures[i]) ++k;
            if (k == draw.textureCount) draw.textures[draw.textureCount++] = run.textures[i];
            // Maps the run's slot i to the draw's slot k, for the vertex rewrite below.
            _runs[r].slots[i] = static_cast<uint8_t>(k);
        }
        _members[target].push_back(r);
    }
    // Each draw's textures in the order of their kinds, sides of a power of
    // two last, as the white texture in the slots left over: a software GL
    // (llvmpipe) compiles the program again for every new sequence of kinds
    // over its samplers, and then only the number of each kind makes one.
    auto kind = [](const Texture2D* t) {
        // n & (n - 1) removes the lowest set bit, so a power of two leaves 0: 64 & 63 is 0, while
        // 96 & 95 is 64. A texture of 96 by 64 is thus of kind 1.
        auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        return t ? (pot(t->width) ? 0 : 1) + (pot(t->height) ? 0 : 2) : 0;
    };
    _drawIndices.clear();
    for (size_t d = 0; d < _draws.size(); ++d) {
        Run& draw = _draws[d];
        uint8_t order[kTextureSlots], moved[kTextureSlots];
        int n = 0;
        // order gives the old slot at each new place, and moved is its inverse. Kinds 0, 3, 1 give
        // order 1, 2, 0 and moved 2, 0, 1. Equal kinds keep their sequence.
        for (int k = 3; k >= 0; --k)
            for (int i = 0; i < draw.textureCount; ++i)
                if (kind(draw.textures[i]) == k) order[n++] = static_cast<uint8_t>(i);
        const Texture2D* sorted[kTextureSlots];
        for (int i = 0; i < n; ++i) {
            sorted[i] = draw.textures[order[i]];
            moved[order[i]] = static_cast<uint8_t>(i);
        }
        std::copy(sorted, sorted + n, draw.textures);
        // the runs' vertices name their textures by the draw's slots; the
        // draw's indices take its runs in their queued order
        draw.firstIndex = _drawIndices.size();
        for (uint32_t m : _members[d]) {
            const Run& run = _runs[m];
            float slotOf[kTextureSlots];
            for (int i = 0; i < run.textureCount; ++i) slotOf[i] = static_cast<float>(moved[run.slots[i]]);
            // A run's vertices end where the next run's begin, which holds because runs are queued
            // back to back.
            const size_t end = m + 1 < _runs.size() ? _runs[m + 1].firstVertex : _vertices.size();
            for (size_t i = run.firstVertex; i < end; ++i) {
                Vertex& v = _vertices[i];
                // Goes from the run's slot to the draw's first slot and on to the sorted one. Runs
                // left out as off the target keep stale slots, but no index refers to their
                // vertices.
                v.slot = slotOf[static_cast<int>(v.slot + 0.5f)];
                if (v.clipSlot >= 0.0f) v.clipSlot = slotOf[static_cast<int>(v.clipSlot + 0.5f)];
            }
            // Indices count from the start of _vertices, so they can be copied to another place
            // unchanged.
            _drawIndices.insert(_drawIndices.end(), _indices.begin() + static_cast<std::ptrdiff_t>(run.firstIndex),
                                _indices.begin() + static_cast<std::ptrdiff_t>(run.firstIndex + run.indexCount));
        }
        draw.indexCount = _drawIndices.size() - draw.firstIndex;
    }
}

// Uploads the merged batch, draws it and puts back part of the GL state. The batch is emptied on
// the early return too, so undrawable geometry does not pile up.
void QuadBatch::FlushWith(const Matrix4x4& matrix, int width, int height, bool depthTest) {
    _lastDrawCalls = 0;
    if (_indices.empty() || width <= 0 || height <= 0 || !_cache) {
        Clear();
        return;
    }
    bool anyStencil = false;
    for (const Run& run : _runs) anyStencil |= run.stencil.compare != Stencil::Compare::Disabled || run.stencil.write;
    if (anyStencil) {
        // glClear obeys the stencil mask, so all bits are opened first. The buffer is cleared only
        // when a run uses it.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    glViewport(0, 0, width, height);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Without depth writes, quads in one plane or behind each other still blend in draw order.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factors ZERO and ONE leave the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Has to come before the uploads, as it rewrites slots in _vertices and fills _drawIndices.
    MergeRuns(matrix, width, height);
    _shader.Use();
    glUniformMatrix4fv(_shader.Uniform("uMatrix"), 1, GL_FALSE, matrix.m);
    static const GLint kUnits[kTextureSlots] = {0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(_shader.Uniform("uTex"), kTextureSlots, kUnits);
    // The vertex array records the index buffer and the attributes, so it is bound before them.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_drawIndices.size() * sizeof(uint32_t)),
                 _drawIndices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // The offsets 12 and 20 are three and five floats: Vertex must begin with x, y, z, u, v and
    // the four colour values, without gaps.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(20));
    glEnableVertexAttribArray(3);
    // Reads three floats from slot on, so slot, clipSlot and clipShow must lie next to each other
    // in that order.
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, slot)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, clip)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, clipBorder)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, clipBorderUV)));
    glUniform1f(_shader.Uniform("uMaskAlpha"), kMaskAlpha);
    // Both tables are indexed by the numeric values of the Stencil enums, so a change of order
    // there must be made here as well. Values out of range fall back to GL_ALWAYS and GL_KEEP.
    static const GLenum kCompare[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    static const GLenum kOp[] = {GL_REPLACE, GL_INCR, GL_DECR};
    const GLint alphaClip = _shader.Uniform("uAlphaClip");
    for (const Run& run : _draws) {
        if (run.indexCount == 0) continue;
        const Stencil& st = run.stencil;
        const bool test = st.compare != Stencil::Compare::Disabled;
        if (test || st.write) {
            glEnable(GL_STENCIL_TEST);
            int c = static_cast<int>(st.compare);
            glStencilFunc(test && c >= 0 && c <= 8 ? kCompare[c] : GL_ALWAYS, st.reference & 0xFF, 0xFF);
            int op = static_cast<int>(st.op);
            // The stencil changes only where a fragment passes both the stencil and the depth
            // test.
            glStencilOp(GL_KEEP, GL_KEEP, st.write && op >= 0 && op <= 2 ? kOp[op] : GL_KEEP);
            glStencilMask(st.write ? 0xFF : 0x00);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glColorMask(st.colorWrite, st.colorWrite, st.colorWrite, GL_FALSE);
        // While marking, fragments fainter than kMaskAlpha are discarded and leave no mark. Alpha
        // does not fall below -1, so otherwise nothing is dropped.
        glUniform1f(alphaClip, st.write ? kMaskAlpha : -1.0f);
        for (int i = 0; i < kTextureSlots; ++i) {
            // White stands in for a null texture, leaving the plain vertex colour, and fills the
            // unused slots so that each sampler has a texture.
            const Texture2D* tex = i < run.textureCount && run.textures[i] ? run.textures[i] : Texture2D::White().get();
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            // The cache may upload here; its call finishes before the bind, which then decides
            // what the unit holds.
            glBindTexture(GL_TEXTURE_2D, _cache->Get(*tex));
        }
        // With an index buffer bound, the pointer argument is an offset in bytes, not in indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
        ++_lastDrawCalls;
    }
    glActiveTexture(GL_TEXTURE0);
    for (GLuint i = 0; i < 7; ++i) glDisableVertexAttribArray(i);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    // Left at 0x00 by a run that only tests, the mask would block later stencil clears.
    glStencilMask(0xFF);
    if (depthTest) {
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    // Colour writes return for all three channels, while alpha writes stay off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    Clear();
}
