/*
 * Queues coloured and textured triangles on the CPU, then draws them all from one vertex and one
 * index buffer. Drawing calls break their shapes into quads or fan triangles, apply the current
 * transform as vertices are made, and extend a list of runs, each a stretch of indices with one
 * texture and one stencil state. A flush uploads the buffers, issues a draw per run in queue
 * order, and empties the queue along with the transform and stencil state. Init must succeed
 * before a flush, and textures are held by raw pointer, so they must live until then.
 */
#include "render/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/rendering/Texture2D.h"
#include "render/Font.h"
#include "render/GpuCache.h"

namespace {
// Positions arrive already carried through the batch transform, so uMatrix holds only the step to
// clip space. The three locations must match the attribute setup in FlushWith.
const char* kVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";
// Texture and vertex colour are multiplied before the clip test, so the alpha of a tint counts
// too. FlushWith sets uAlphaClip to -1 for ordinary draws, which no alpha falls below.
const char* kFS = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaClip;
out vec4 oColor;
void main() {
    oColor = texture(uTex, vUV) * vColor;
    // masks mark the stencil only where they are visible
    if (oColor.a < uAlphaClip) discard;
}
)";
}  // namespace

// The GL context must still be current here. The cache is borrowed, so it is not freed.
QuadBatch::~QuadBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

// The shader is built first, so a failed build returns before any GL object of the batch is made.
// The cache must stay valid until the last flush.
bool QuadBatch::Init(GpuCache* cache) {
    _cache = cache;
    if (!_shader.Build("overlay", kVS, kFS)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    return true;
}

// Must run before the caller appends indices, because a new run starts at the current end of
// _indices. Only the last run can be extended, which keeps call order: textures A, A, B, A give
// three runs, not two. The transform is no reason to split, since it is already baked into the
// vertices.
void QuadBatch::BeginRun(const Texture2D* texture) {
    if (_runs.empty() || _runs.back().texture != texture || !(_runs.back().stencil == _stencil))
        _runs.push_back({texture, _stencil, _indices.size(), 0});
}

QuadBatch::Vertex QuadBatch::MakeVertex(float x, float y, float u, float v, Color c) const {
    // Without a transform the point stays in the z = 0 plane; with one, z may take any value,
    // which world-space flushes need for the depth test.
    if (!_hasTransform) return {x, y, 0.0f, u, v, c.r, c.g, c.b, c.a};
    Vector3 p = _transform.MultiplyPoint(Vector3(x, y, 0.0f));
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

void QuadBatch::SetTransform(const Matrix4x4& m) {
    _transform = m;
    _hasTransform = true;
}

void QuadBatch::ClearTransform() {
    _transform = Matrix4x4::identity();
    _hasTransform = false;
}

// Takes finished vertices, so the caller must have passed them through MakeVertex. It leaves
// _quads alone, so that a whole fan can count as one.
void QuadBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture) {
    BeginRun(texture);
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _indices.insert(_indices.end(), {base, base + 1, base + 2});
    _runs.back().indexCount += 3;
}

void QuadBatch::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Texture2D* texture, Color color) {
    // Returning before BeginRun avoids an empty run. It also means that a fully transparent quad
    // marks no stencil.
    if (color.a <= 0.0f) return;
    BeginRun(texture);
    // Indices count from the start of the shared vertex buffer, not from the start of the run, so
    // runs need no base vertex when drawn.
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back(MakeVertex(corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color));
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
    // outline in order.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _runs.back().indexCount += 6;
    ++_quads;
}

void QuadBatch::DrawRect(ScreenRect r, Color color) { DrawImage(r, nullptr, color); }

void QuadBatch::DrawImage(ScreenRect r, const Texture2D* texture, Color color, float u0, float v0, float u1,
                          float v1) {
    const Vector2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    DrawQuad(c, uv, texture, color);
}

void QuadBatch::DrawImageFilled(ScreenRect r, const Texture2D* texture, Color color, float fill, QuadBatch::Fill method,
                                int origin, bool clockwise) {
    // Position and uv are cut by the same fraction, so the image is cropped rather than squeezed.
    fill = Mathf::Clamp01(fill);
    if (fill <= 0.0f) return;
    switch (method) {
        case QuadBatch::Fill::Horizontal:
            // With fill 0.25 on a rectangle 200 wide, the strip starts at x + 150, is 50 wide and
            // shows u from 0.75 to 1.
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
            if (color.a <= 0.0f) return;
            // a fan from the centre, from twelve o'clock, in segments short
            // enough that the rim stays on the rectangle
            const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
            const float side = clockwise ? 1.0f : -1.0f;
            // Maps a fraction of a full turn to a point on the rectangle's edge. Turn 0 is the top
            // middle; an eighth of a turn clockwise has dx = dy = 0.707, k = 1.414 and lands on
            // the corner u = v = 1. The angle is taken in the unit square and then stretched with
            // the rectangle.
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
                // Moves on to the next multiple of 1/8 or to fill, whichever is nearer. Fill 0.3
                // gives steps ending at 0.125, 0.25 and 0.3. The small epsilon stops a t that
                // rounding left just under a multiple from yielding a sliver.
                float next = std::min(fill, std::floor(t * 8.0f + 1.0f + 1e-6f) / 8.0f);
                // Swapping the two rim points keeps the same winding for both directions.
                if (clockwise) Triangle(centre, at(t), at(next), texture);
                else Triangle(centre, at(next), at(t), texture);
                t = next;
            }
            ++_quads;
            return;
        }
    }
}

void QuadBatch::DrawSliced(ScreenRect r, const Texture2D* texture, Color color, const float border[4],
                           const float borderUV[4]) {
    // Checked up front because the shrinking below divides the rectangle's size among the borders.
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    float l = std::max(border[0], 0.0f), b = std::max(border[1], 0.0f);
    float rt = std::max(border[2], 0.0f), t = std::max(border[3], 0.0f);
    // borders wider than the rectangle shrink in proportion
    if (l + rt > r.width) {
        // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves no
        // middle column.
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // The uv borders are not scaled with the positions, so a shrunken corner still shows the whole
    // corner of the texture.
    const float us[4] = {0.0f, borderUV[0], 1.0f - borderUV[2], 1.0f};
    const float vs[4] = {0.0f, borderUV[1], 1.0f - borderUV[3], 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a zero border or of a middle squeezed
            // away.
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
    // The loop runs one step past the last character so that the final line is stored too. A
    // trailing newline therefore adds an empty line, which counts towards the height of the block.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    DrawTextLines(font, lines, rect, pixelSize, color, alignment, 1.0f);
}

void QuadBatch::DrawTextLines(const Font& font, const std::vector<std::string_view>& lines, ScreenRect rect,
                              float pixelSize, Color color, QuadBatch::Align alignment, float lineSpacing) {
    // The test for no lines also protects lines.size() - 1 below, which is unsigned and would
    // wrap.
    if (lines.empty() || pixelSize <= 0.0f || color.a <= 0.0f) return;
    const float s = pixelSize / font.bakePixelHeight();
    const float lineH = font.LineHeight(pixelSize) * lineSpacing;
    const float blockH = font.Ascent(pixelSize) + font.Descent(pixelSize) + lineH * (lines.size() - 1);
    const int a = static_cast<int>(alignment);
    // Relies on the declaration order of Align: MiddleRight is 5, giving row 1 and column 2.
    const int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower
    float top;
    if (row == 0) top = rect.y + rect.height;
    else if (row == 1) top = rect.y + (rect.height + blockH) * 0.5f;
    else top = rect.y + blockH;
    // y grows upwards, so the first baseline lies below the top of the block and later ones are
    // reached by subtracting.
    float baseline = top - font.Ascent(pixelSize);
    const Texture2D* atlas = &font.atlas();
    // whole pixels keep small text crisp (in pixel space only)
    const bool snap = !_hasTransform;
    for (std::string_view line : lines) {
        float w = font.MeasureWidth(line, pixelSize);
        float pen = col == 0 ? rect.x : (col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w);
        // Rounding works on a copy, so its error does not add up from line to line.
        float base = baseline;
        if (snap) {
            pen = std::round(pen);
            base = std::round(base);
        }
        for (size_t i = 0; i < line.size();) {
            // The loop has no step of its own; NextCodepoint has to move i forward.
            int cp = Font::NextCodepoint(line, i);
            const Font::Glyph& g = font.GetGlyph(cp);
            // Glyphs without area queue nothing but still advance the pen.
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

// The vectors keep their capacity for the next frame. _lastDrawCalls is left alone so that
// drawCalls() can be read after a flush.
void QuadBatch::Clear() {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    _quads = 0;
    _stencil = Stencil{};
    ClearTransform();
}

void QuadBatch::Flush(int width, int height) {
    // pixels (origin bottom-left) to clip space; z is flattened
    Matrix4x4 m;
    // On a target 800 wide, x = 0 maps to -1, 400 to 0 and 800 to 1. A zero size is only kept from
    // dividing here; FlushWith then drops the queue.
    m.at(0, 0) = width > 0 ? 2.0f / width : 0.0f;
    m.at(1, 1) = height > 0 ? 2.0f / height : 0.0f;
    m.at(2, 2) = 0.0f;
    m.at(0, 3) = -1.0f;
    m.at(1, 3) = -1.0f;
    FlushWith(m, width, height, false);
}

void QuadBatch::FlushInWorld(const Matrix4x4& viewProj, int width, int height) {
    FlushWith(viewProj, width, height, true);
}

void QuadBatch::FlushWith(const Matrix4x4& matrix, int width, int height, bool depthTest) {
    _lastDrawCalls = 0;
    // Even when nothing can be drawn the queue is emptied, so old draws do not pile up. This path
    // touches no GL state.
    if (_indices.empty() || width <= 0 || height <= 0 || !_cache) {
        Clear();
        return;
    }
    bool anyStencil = false;
    for (const Run& run : _runs) anyStencil |= run.stencil.compare != Stencil::Compare::Disabled || run.stencil.write;
    if (anyStencil) {
        // glClear obeys the stencil mask, so all bits must be writable first. The clear is skipped
        // when no run uses the stencil.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    glViewport(0, 0, width, height);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Tested against the scene but not written, so overlapping quads at nearly equal depth do
        // not hide one another.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factors zero and one leave the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    _shader.Use();
    glUniformMatrix4fv(_shader.Uniform("uMatrix"), 1, GL_FALSE, matrix.m);
    glUniform1i(_shader.Uniform("uTex"), 0);
    // The vertex array must be bound before the index buffer, because it records that binding.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                 _indices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Byte offsets into Vertex: uv follows three floats (12 bytes) and colour follows five (20
    // bytes). Changing the struct means changing these.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(20));
    glActiveTexture(GL_TEXTURE0);
    // Indexed by the numeric value of Stencil::Compare; entry 0 stands for a disabled test, which
    // lets everything through.
    static const GLenum kCompare[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    static const GLenum kOp[] = {GL_REPLACE, GL_INCR, GL_DECR};
    const GLint alphaClip = _shader.Uniform("uAlphaClip");
    for (const Run& run : _runs) {
        if (run.indexCount == 0) continue;
        const Stencil& st = run.stencil;
        const bool test = st.compare != Stencil::Compare::Disabled;
        if (test || st.write) {
            glEnable(GL_STENCIL_TEST);
            int c = static_cast<int>(st.compare);
            glStencilFunc(test && c >= 0 && c <= 8 ? kCompare[c] : GL_ALWAYS, st.reference & 0xFF, 0xFF);
            int op = static_cast<int>(st.op);
            // Only the third operation can change the stencil, so a mask fragment that fails the
            // stencil or depth test leaves no mark. GL_INCR and GL_DECR stop at the ends of the
            // range instead of wrapping.
            glStencilOp(GL_KEEP, GL_KEEP, st.write && op >= 0 && op <= 2 ? kOp[op] : GL_KEEP);
            glStencilMask(st.write ? 0xFF : 0x00);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glColorMask(st.colorWrite, st.colorWrite, st.colorWrite, GL_FALSE);
        glUniform1f(alphaClip, st.write ? 0.01f : -1.0f);
        const Texture2D* tex = run.texture ? run.texture : Texture2D::White().get();
        glBindTexture(GL_TEXTURE_2D, _cache->Get(*tex));
        // The last argument is a byte offset: a run starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
        ++_lastDrawCalls;
    }
    for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    // Renderer::Submit clears the stencil without setting this mask, so it must be left fully
    // open.
    glStencilMask(0xFF);
    if (depthTest) {
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    Clear();
}
