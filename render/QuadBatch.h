#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "render/GL.h"
#include "render/Shader.h"

class Font;
class GpuCache;
class Texture2D;

/// A screen rectangle in pixels, origin bottom-left.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// 2D drawing in screen pixels for the UI and debug overlays: coloured
/// rectangles, images (tinted, sliced, partly filled) and text. Calls queue
/// triangles; Flush draws them in call order (later on top) in as few draw
/// calls as it can: neighbours with the same stencil state share one draw
/// as long as they use at most kTextureSlots textures between them (each
/// vertex names its texture's slot), and a later draw joins an earlier one
/// of its state when it covers none of the pixels drawn in between (so that
/// every pixel still sees the same draws in the same order). A mask can cut
/// the draws inside it in two ways: a stencil state (any shape, but a state
/// of its own for the mask and for what it clips) or a Clip, the mask's
/// shape carried by each vertex and tested by the fragment shader, which
/// keeps clipped draws in the state of their neighbours (the bars over the
/// figures share one draw). With a transform set, positions given to the
/// calls are local units carried by it into pixels, or into the world for a
/// batch flushed through a camera (world-space UI).
class QuadBatch {
public:
    /// How an image is cut when it is only partly filled (bars, cooldowns).
    enum class Fill { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    /// Where text sits inside its rectangle.
    enum class Align {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };
    /// Stencil use of the draws that follow (UI masks). Comparisons are
    /// numbered as UI materials number them (0 disabled … 8 always) and
    /// read "reference compare stored value".
    struct Stencil {
        enum class Compare {
            Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4,
            Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8
        };
        Compare compare = Compare::Disabled;
        int reference = 0;
        /// Store reference where these draws cover (transparent texels do
        /// not count): a mask.
        bool write = false;
        /// False for a mask that is not shown itself.
        bool colorWrite = true;
        /// How a write changes the stored value where the test passes:
        /// replace it by reference, or count it up or down (nested masks).
        enum class Op { Replace = 0, Increment = 1, Decrement = 2 };
        Op op = Op::Replace;
        bool operator==(const Stencil& o) const {
            return compare == o.compare && reference == o.reference && write == o.write &&
                   colorWrite == o.colorWrite && op == o.op;
        }
    };

    /// A mask tested by the fragment shader: the shape a mask image draws (a
    /// rectangle with its texture stretched or nine-sliced over it, as
    /// DrawImage and DrawSliced draw it) and which side of it the draws that
    /// follow show on. A pixel is inside where the rectangle covers it and
    /// the texture's alpha there reaches kMaskAlpha, where a mask drawn into
    /// the stencil marks it.
    struct Clip {
        enum class Show { Everywhere = 0, Inside = 1, Outside = 2 };
        Show show = Show::Everywhere;
        /// The mask's rectangle, in the units of fromTarget's result.
        ScreenRect rect;
        /// Null: the whole rectangle is the mask.
        const Texture2D* texture = nullptr;
        /// Sliced: the borders (left, bottom, right, top) in the rect's units
        /// and the texture's borders as fractions of it, as DrawSliced takes
        /// them (borders wider than the rect shrink to fit). Zero: the
        /// texture stretched over the rect.
        float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float borderUV[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        /// Carries the positions the batch queues (pixels, or the world for a
        /// batch with a transform into the world) into the rect's units.
        Matrix4x4 fromTarget;
    };
    /// Alpha from which a mask's texel counts as part of its shape.
    static constexpr float kMaskAlpha = 0.01f;

    /// Textures one draw call may read (GLES 3 and WebGL 2 give at least 16
    /// to the fragment shader).
    static constexpr int kTextureSlots = 8;

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(GpuCache* cache);

    void DrawRect(ScreenRect rect, Color color);
    /// texture null draws a plain rectangle; uv is (u0, v0, u1, v1).
    void DrawImage(ScreenRect rect, const Texture2D* texture, Color color,
                   float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);
    /// Shows only fill (0..1) of the image: from the left (Horizontal,
    /// origin 1: from the right), from the bottom (Vertical, origin 1: from
    /// the top), or from twelve o'clock (Radial360), clockwise unless not.
    void DrawImageFilled(ScreenRect rect, const Texture2D* texture, Color color, float fill, Fill method,
                         int origin = 0, bool clockwise = true);
    /// Nine-slice: the borders (left, bottom, right, top; in the rect's
    /// units) keep their size and show the texture's borders (the same order,
    /// as fractions of the texture); the middle stretches. Borders wider
    /// than the rect shrink to fit.
    void DrawSliced(ScreenRect rect, const Texture2D* texture, Color color, const float border[4],
                    const float borderUV[4]);
    /// Any four corners (counter-clockwise from bottom-left) with their uvs.
    void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Texture2D* texture, Color color);
    /// UTF-8 text at pixelSize (line height about 1.17× that) inside rect;
    /// lines break at '\n' only.
    void DrawText(const Font& font, std::string_view text, ScreenRect rect, float pixelSize, Color color,
                  Align alignment = Align::MiddleCenter);
    /// Lines already broken, baselines lineSpacing line heights apart. The
    /// block is placed by alignment; with no transform set, glyphs sit on
    /// whole pixels.
    void DrawTextLines(const Font& font, const std::vector<std::string_view>& lines, ScreenRect rect,
                       float pixelSize, Color color, Align alignment, float lineSpacing = 1.0f);

    /// Carries the positions of the calls that follow through m (local units
    /// to pixels, or to the world); ClearTransform goes back to pixels.
    void SetTransform(const Matrix4x4& m);
    void ClearTransform();
    bool hasTransform() const { return _hasTransform; }

    /// Stencil state of the draws queued after this call (until changed).
    void SetStencil(const Stencil& stencil) { _stencil = stencil; }
    const Stencil& stencil() const { return _stencil; }
    /// The shader-tested mask of the draws queued after this call (until
    /// changed; Show::Everywhere for none).
    void SetClip(const Clip& clip);
    void ClearClip() { _clip = Clip{}; }

    /// Draws everything queued onto a width×height target, then empties the
    /// queue. The stencil starts cleared to 0 and the state back to off.
    void Flush(int width, int height);
    /// Same for positions in the world seen through viewProj, tested
    /// against the depth already drawn (without writing depth).
    void FlushInWorld(const Matrix4x4& viewProj, int width, int height);
    /// Drops everything queued without drawing it.
    void Discard() { Clear(); }
    /// Quads and glyphs queued since the last flush.
    int quadCount() const { return _quads; }
    int drawCalls() const { return _lastDrawCalls; }

private:
    struct Vertex {
        float x, y, z, u, v;
        float r, g, b, a;
        /// The texture's slot, the mask texture's slot (-1: none) and
        /// Clip::Show.
        float slot, clipSlot, clipShow;
        /// Distances inside the mask's left, bottom, right and top edges,
        /// then its borders and their uvs (Clip).
        float clip[4];
        float clipBorder[4];
        float clipBorderUV[4];
    };
    /// Triangles drawn by one call: their textures by slot (null: plain
    /// colour, drawn with the white texture) and one stencil state.
    struct Run {
        const Texture2D* textures[kTextureSlots];
        int textureCount;
        /// The slots of textures in the draw the run joins (MergeRuns).
        uint8_t slots[kTextureSlots];
        Stencil stencil;
        size_t firstIndex;
        size_t indexCount;
        size_t firstVertex;
    };
    /// The pixels a run may touch on the target (a box, grown by a pixel).
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    /// Runs grouped into the draws of a flush: each queued run joins the
    /// latest draw of its state it may move up to, or starts one.
    void MergeRuns(const Matrix4x4& matrix, int width, int height);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture);
    /// The slot of texture in the current run, which it joins (or a new
    /// run when the stencil changed or the run's slots are taken), with the
    /// clip's texture beside it (its slot in clipSlot, -1 without one).
    float BeginRun(const Texture2D* texture, float& clipSlot);
    /// Names the slots of the vertices from first on.
    void SetSlots(size_t first, float slot, float clipSlot);
    Vertex MakeVertex(float x, float y, float u, float v, Color c) const;
    void FlushWith(const Matrix4x4& matrix, int width, int height, bool depthTest);
    void Clear();

    GpuCache* _cache = nullptr;
    Shader _shader;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Run> _runs;
    // MergeRuns' lists, kept for the next flush
    std::vector<Box> _boxes;
    std::vector<Run> _draws;
    std::vector<std::vector<uint32_t>> _members;  // queued runs of each draw
    std::vector<uint32_t> _drawIndices;
    Stencil _stencil;
    Clip _clip;
    Matrix4x4 _transform;
    bool _hasTransform = false;
    int _quads = 0;
    int _lastDrawCalls = 0;
};
