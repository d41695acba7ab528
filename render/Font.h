#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rendering/Texture2D.h"

/// A TrueType font at one bake size: a texture atlas with a place for each
/// glyph (Latin-1 and common punctuation), each glyph drawn into it the
/// first time text shows it, drawn at any pixel size by scaling.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph {
        int codepoint = 0;
        // atlas rectangle in texture coordinates
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // quad relative to the pen on the baseline, in baked pixels (y up)
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
    };

    /// Loads and bakes a .ttf; null with a log line when it cannot.
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelHeight = 48.0f);
    /// DejaVu Sans (or Bold), found next to the program's assets, in the
    /// directory set below, or among the system fonts. Loaded once; null
    /// with a log line when no copy is found.
    static std::shared_ptr<Font> Default(bool bold = false);
    /// The font of that name ("" or "DejaVuSans": the built-in one; else a
    /// .ttf path, or a file of the search directory) baked
    /// near pixelSize, so that text drawn at that size on screen stays
    /// sharp. Loaded once per bake size; the built-in font stands in for
    /// one that cannot be loaded; null only without any font.
    static std::shared_ptr<Font> ForPixelSize(const std::string& name, bool bold, float pixelSize);
    /// A directory searched first by Default (the build's assets/fonts).
    static void SetSearchDirectory(const std::string& dir);

    /// Width in pixels of the widest line of text at pixelSize.
    float MeasureWidth(std::string_view text, float pixelSize) const;
    /// Baseline-to-baseline distance at pixelSize.
    float LineHeight(float pixelSize) const { return pixelSize * _lineGap; }
    /// Height above the baseline of capitals and of descenders below it.
    float Ascent(float pixelSize) const { return pixelSize * _ascent; }
    float Descent(float pixelSize) const { return pixelSize * _descent; }

    /// The glyph of a codepoint ('?' for ones the atlas lacks): its place and
    /// measures, for laying text out.
    const Glyph& GetGlyph(int codepoint) const;
    /// The same glyph with its picture in the atlas, drawn there the first
    /// time (the atlas's version then changes): for drawing it.
    const Glyph& DrawnGlyph(int codepoint) const;
    float bakePixelHeight() const { return _bakeSize; }
    const Texture2D& atlas() const { return *_atlas; }
    const std::string& path() const { return _path; }

    /// Next codepoint of UTF-8 text at i (advancing i); bad bytes give U+FFFD.
    static int NextCodepoint(std::string_view text, size_t& i);

private:
    struct Baking;
    /// Index in _glyphs, or its size when the atlas lacks the codepoint.
    size_t IndexOf(int codepoint) const;

    std::string _path;
    float _bakeSize = 48.0f;
    float _ascent = 0.76f, _descent = 0.24f, _lineGap = 1.17f;  // in units of the pixel size
    std::shared_ptr<Texture2D> _atlas;
    std::vector<Glyph> _glyphs;  // sorted by codepoint
    Glyph _missing;
    // draws glyphs into the atlas on first use (behind const: the atlas
    // is a cache of the font's pictures)
    std::unique_ptr<Baking> _baking;
};
