#include "render/Font.h"

#include <algorithm>
#include <fstream>
#include <cmath>
#include <map>

#include <stb_truetype.h>

#include "engine/core/Debug.h"

#if defined(__linux__)
#include <climits>
#include <unistd.h>
#endif

namespace {

std::string& SearchDir() {
    static std::string dir;
    return dir;
}

std::string ExecutableDir() {
#if defined(__linux__)
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure the function falls through to ".", the working directory.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        std::string p(buf, static_cast<size_t>(n));
        size_t slash = p.rfind('/');
        if (slash != std::string::npos) return p.substr(0, slash);
    }
#endif
    return ".";
}

// Tests by opening for reading, so a file that is there but unreadable counts as absent.
bool Exists(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return static_cast<bool>(f);
}

}  // namespace

// Needs i < s.size(), as the lead byte is read unchecked. The lead byte gives the number of
// continuation bytes, and each of those adds six bits: E2 82 AC starts with cp = 2, becomes 0x82,
// then 0x20AC, and i moves on by 3.
int Font::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int need = 0, cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= need; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Skips the lead byte and the continuation bytes accepted so far, but not the
            // offending one, which may start a character: E2 41 gives U+FFFD and then 'A'. On text
            // cut short, i ends at s.size(), so callers' loops stop.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += need + 1;
    return cp;
}

namespace {

/// A font file's bytes, read once for all its bake sizes (they live as long
/// as the program: a handful of system fonts at most).
std::shared_ptr<const std::vector<unsigned char>> ReadFontFile(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> read;
    auto it = read.find(path);
    if (it != read.end()) return it->second;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    auto bytes = std::make_shared<std::vector<unsigned char>>(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!bytes->empty() && !in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
    read.emplace(path, bytes);
    return bytes;
}

// The codepoints an atlas holds: Latin-1 and common punctuation, arrows and marks.
constexpr int kRanges[][2] = {{32, 127}, {160, 256}, {0x2010, 0x2028}, {0x20AC, 0x20AD}, {0x2190, 0x2194},
                              {0x2605, 0x2606}, {0x2713, 0x2714}, {0xFFFD, 0xFFFE}};
// Clear texels left and above each glyph, so linear sampling never reaches a neighbour.
constexpr int kPadding = 2;

/// A glyph's place in the atlas: its rectangle with the padding at its left
/// and top (atlas rows top down).
struct Spot {
    int codepoint = 0;
    int glyph = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

/// Places every codepoint of kRanges in rows across a width×height atlas,
/// in order; false when they do not all fit. A missing codepoint after the
/// first takes no room (the first stands for all of them).
bool PlaceGlyphs(const stbtt_fontinfo& info, float scale, int width, int height, std::vector<Spot>& spots) {
    spots.clear();
    int x = 0, y = 0, bottom = 0;
    bool missingPlaced = false;
    for (const auto& range : kRanges)
        for (int cp = range[0]; cp < range[1]; ++cp) {
            Spot s;
            s.codepoint = cp;
            s.glyph = stbtt_FindGlyphIndex(&info, cp);
            if (s.glyph != 0 || !missingPlaced) {
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetGlyphBitmapBox(&info, s.glyph, scale, scale, &x0, &y0, &x1, &y1);
                s.w = x1 - x0 + kPadding;
                s.h = y1 - y0 + kPadding;
                missingPlaced = missingPlaced || s.glyph == 0;
            }
            if (x + s.w > width - kPadding) {
                x = 0;
                y = bottom;
            }
            if (y + s.h > height - kPadding) return false;
            s.x = x;
            s.y = y;
            x += s.w;
            bottom = std::max(bottom, y + s.h);
            spots.push_back(s);
        }
    return true;
}

}  // namespace

/// What draws glyphs into the atlas the first time they are drawn: the
/// font's parsed file and each glyph's place.
struct Font::Baking {
    std::shared_ptr<const std::vector<unsigned char>> ttf;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    std::vector<Spot> spots;  // one per entry of _glyphs
    std::vector<bool> drawn;
    std::vector<unsigned char> scratch;
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::shared_ptr<const std::vector<unsigned char>> ttf = ReadFontFile(path);
    if (!ttf) {
        Debug::Log(Format("Font {0} not loaded: cannot open the file", path));
        return nullptr;
    }
    auto baking = std::make_unique<Baking>();
    baking->ttf = ttf;
    stbtt_fontinfo& info = baking->info;
    // stb_truetype trusts its input: check the header before it reads tables
    const int offset = ttf->size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf->data(), 0) : -1;
    if (offset < 0 || static_cast<size_t>(offset) + 12 > ttf->size() || !stbtt_InitFont(&info, ttf->data(), offset)) {
        Debug::Log(Format("Font {0} not loaded: not a TrueType font", path));
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_path = path;
    font->_bakeSize = std::clamp(bakePixelHeight, 8.0f, 192.0f);
    const float scale = stbtt_ScaleForPixelHeight(&info, font->_bakeSize);
    baking->scale = scale;

    // the smallest square atlas that holds every glyph at this size (the
    // glyphs themselves are drawn into it when first drawn)
    std::vector<Spot> all;
    int W = 128, H = 128;
    for (bool placedAll = false; !placedAll;) {
        W *= 2;
        H *= 2;
        placedAll = PlaceGlyphs(info, scale, W, H, all);
        if (W >= 4096) break;  // keep what fitted
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->_ascent = ascent * scale / font->_bakeSize;
    font->_descent = -descent * scale / font->_bakeSize;
    font->_lineGap = (ascent - descent + gap) * scale / font->_bakeSize;

    // codepoints come in rising order: the table stays sorted
    for (const Spot& s : all) {
        if (s.glyph == 0 && s.codepoint != 32) continue;
        int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, s.glyph, &advance, &lsb);
        stbtt_GetGlyphBitmapBox(&info, s.glyph, scale, scale, &x0, &y0, &x1, &y1);
        // the picture starts past the padding; atlas rows are flipped below so that v grows upward
        const int left = s.x + kPadding, top = s.y + kPadding;
        Glyph g;
        g.codepoint = s.codepoint;
        g.u0 = left / float(W);
        g.u1 = (s.x + s.w) / float(W);
        g.v0 = 1.0f - (s.y + s.h) / float(H);
        g.v1 = 1.0f - top / float(H);
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x0 + s.w - kPadding);
        g.y0 = -static_cast<float>(y0 + s.h - kPadding);
        g.y1 = -static_cast<float>(y0);
        g.advance = scale * advance;
        font->_glyphs.push_back(g);
        baking->spots.push_back(s);
    }
    baking->drawn.assign(font->_glyphs.size(), false);
    font->_missing = font->GetGlyph('?');

    auto tex = std::make_shared<Texture2D>("FontAtlas", W, H);  // white,
    for (size_t i = 3; i < tex->pixels.size(); i += 4) tex->pixels[i] = 0;  // clear
    font->_atlas = tex;
    font->_baking = std::move(baking);
    return font;
}

const Font::Glyph& Font::DrawnGlyph(int codepoint) const {
    size_t i = IndexOf(codepoint);
    if (i == _glyphs.size()) i = IndexOf('?');
    if (i == _glyphs.size()) return _missing;
    if (_baking && !_baking->drawn[i]) {
        _baking->drawn[i] = true;
        const Spot& s = _baking->spots[i];
        const int w = s.w - kPadding, h = s.h - kPadding;
        if (w > 0 && h > 0) {
            std::vector<unsigned char>& alpha = _baking->scratch;
            alpha.assign(static_cast<size_t>(w) * h, 0);
            stbtt_MakeGlyphBitmapSubpixel(&_baking->info, alpha.data(), w, h, w, _baking->scale, _baking->scale, 0, 0,
                                          s.glyph);
            Texture2D& tex = *_atlas;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int ax = s.x + kPadding + x, ay = s.y + kPadding + y;
                    tex.pixels[(static_cast<size_t>(tex.height - 1 - ay) * tex.width + ax) * 4 + 3] =
                        alpha[static_cast<size_t>(y) * w + x];
                }
            tex.Apply();
        }
    }
    return _glyphs[i];
}

size_t Font::IndexOf(int codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, int cp) { return g.codepoint < cp; });
    if (it != _glyphs.end() && it->codepoint == codepoint) return static_cast<size_t>(it - _glyphs.begin());
    return _glyphs.size();
}

const Font::Glyph& Font::GetGlyph(int codepoint) const {
    const size_t i = IndexOf(codepoint);
    return i < _glyphs.size() ? _glyphs[i] : _missing;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) const {
    const float s = pixelSize / _bakeSize;
    float best = 0.0f, line = 0.0f;
    for (size_t i = 0; i < text.size();) {
        int cp = NextCodepoint(text, i);
        // A newline closes the line and adds no advance of its own; the last line is compared
        // after the loop, as no newline need follow it.
        if (cp == '\n') {
            best = std::max(best, line);
            line = 0.0f;
            continue;
        }
        line += GetGlyph(cp).advance * s;
    }
    return std::max(best, line);
}

// Takes effect only for fonts not yet looked up: Default remembers its result, a failed search
// included, so this has to be called first.
void Font::SetSearchDirectory(const std::string& dir) { SearchDir() = dir; }

namespace {
/// Bake sizes: every 2 px up to 24, every 4 px up to 48, every 8 px up to
/// 96, every 16 px up to 192; text is drawn from the smallest that is not
/// smaller than its size on screen (a slight shrink stays sharp).
float BakeSizeFor(float pixelSize) {
    float p = std::clamp(pixelSize, 8.0f, 192.0f);
    float step = p <= 24.0f ? 2.0f : (p <= 48.0f ? 4.0f : (p <= 96.0f ? 8.0f : 16.0f));
    // Rounds up to a multiple of the step: 25 has step 4 and gives 28, 50 has step 8 and gives 56.
    // The small subtraction keeps a size a hair over a multiple from jumping a step: 24.0001 still
    // gives 24.
    return std::ceil(p / step - 1e-4f) * step;
}
}  // namespace

std::shared_ptr<Font> Font::ForPixelSize(const std::string& name, bool bold, float pixelSize) {
    struct Entry {
        std::string name;
        bool bold;
        float bake;
        std::shared_ptr<Font> font;
    };
    static std::vector<Entry> loaded;  // looked up every frame by every text: no keys are built
    const bool builtIn = name.empty() || name == "DejaVuSans";
    const float bake = BakeSizeFor(pixelSize);
    for (const Entry& e : loaded)
        if (e.bold == bold && e.bake == bake && (builtIn ? e.name.empty() : e.name == name)) return e.font;
    std::shared_ptr<Font> f;
    if (builtIn) {
        // Default bakes at 48, so that size shares its atlas; other sizes bake the same file
        // again.
        if (std::shared_ptr<Font> base = Default(bold)) f = base->bakePixelHeight() == bake ? base : Load(base->path(), bake);
    } else {
        std::string path = name;
        if (!SearchDir().empty() && Exists(SearchDir() + "/" + name)) path = SearchDir() + "/" + name;
        f = Load(path, bake);  // a bad file says so once: the default font is kept in its place below
        if (!f) f = ForPixelSize("", bold, pixelSize);
    }
    loaded.push_back({builtIn ? std::string() : name, bold, bake, f});
    return f;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::map<bool, std::shared_ptr<Font>> loaded;
    static std::map<bool, bool> tried;
    auto it = loaded.find(bold);
    if (it != loaded.end()) return it->second;
    // Without this flag a missing font would be searched for on disk, and logged, at every call.
    if (tried[bold]) return nullptr;
    tried[bold] = true;
    const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> dirs;
    if (!SearchDir().empty()) dirs.push_back(SearchDir());
    const std::string exe = ExecutableDir();
    dirs.push_back(exe + "/assets/fonts");
    dirs.push_back(exe + "/../assets/fonts");
#ifdef FW_BUILD_FONT_DIR
    dirs.push_back(FW_BUILD_FONT_DIR);
#endif
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    for (const std::string& d : dirs) {
        std::string path = d + "/" + file;
        if (Exists(path)) {
            auto f = Load(path);
            loaded[bold] = f;
            return f;
        }
    }
    Debug::Log(Format("Font {0} not found; text is not drawn", file));
    return nullptr;
}
