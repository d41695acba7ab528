#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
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
/// rectangles, images (tinted, partly filled) and text. Calls queue
/// triangles; Flush draws them in call order (later on top), batching
/// neighbours that share a texture.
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
        bool operator==(const Stencil& o) const {
            return compare == o.compare && reference == o.reference && write == o.write && colorWrite == o.colorWrite;
        }
    };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(GpuCache* cache);

    void DrawRect(ScreenRect rect, Color color);
    /// texture null draws a plain rectangle; uv is (u0, v0, u1, v1).
    void DrawImage(ScreenRect rect, const Texture2D* texture, Color color,
                   float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);
    /// Shows only fill (0..1) of the image: from the left (Horizontal),
    /// from the bottom (Vertical), or clockwise from twelve o'clock (Radial360).
    void DrawImageFilled(ScreenRect rect, const Texture2D* texture, Color color, float fill, Fill method);
    /// Any four corners (counter-clockwise from bottom-left) with their uvs.
    void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Texture2D* texture, Color color);
    /// UTF-8 text at pixelSize (line height about 1.17× that) inside rect;
    /// lines break at '\n' only.
    void DrawText(const Font& font, std::string_view text, ScreenRect rect, float pixelSize, Color color,
                  Align alignment = Align::MiddleCenter);

    /// Stencil state of the draws queued after this call (until changed).
    void SetStencil(const Stencil& stencil) { _stencil = stencil; }
    const Stencil& stencil() const { return _stencil; }

    /// Draws everything queued onto a width×height target, then empties the
    /// queue. The stencil starts cleared to 0 and the state back to off.
    void Flush(int width, int height);
    /// Quads and glyphs queued since the last flush.
    int quadCount() const { return _quads; }
    int drawCalls() const { return _lastDrawCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Run {
        const Texture2D* texture;
        Stencil stencil;
        size_t firstIndex;
        size_t indexCount;
    };
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture);
    void BeginRun(const Texture2D* texture);

    GpuCache* _cache = nullptr;
    Shader _shader;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Run> _runs;
    Stencil _stencil;
    int _quads = 0;
    int _lastDrawCalls = 0;
};
