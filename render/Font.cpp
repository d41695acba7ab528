/*
 * Turns a TrueType file into a sorted glyph table and one white atlas whose alpha holds the glyph
 * coverage. Load does the baking; Default finds the built-in face on disk and keeps one per
 * weight; ForPixelSize rounds the wanted size to a bake size and keeps fonts by name, weight and
 * bake size, so repeated requests share one atlas. Text is decoded by NextCodepoint and looked up
 * by GetGlyph, whose metrics are in baked pixels and need scaling by size over bake size. The
 * caches are statics without locks, so calls that use them belong on one thread.
 */
#include "render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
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

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::Log(Format("Font {0} not loaded: cannot open the file", path));
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // stb_truetype trusts its input: check the header before it reads tables
    const int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || static_cast<size_t>(offset) + 12 > ttf.size() || !stbtt_InitFont(&info, ttf.data(), offset)) {
        Debug::Log(Format("Font {0} not loaded: not a TrueType font", path));
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_path = path;
    // The same limits as in BakeSizeFor, so a size chosen there is kept exactly and ForPixelSize
    // can compare bake sizes with ==.
    font->_bakeSize = std::clamp(bakePixelHeight, 8.0f, 192.0f);

    // Each pair is first codepoint and one past the last: {32, 127} bakes 95 characters, 32 to
    // 126.
    const int ranges[][2] = {{32, 127}, {160, 256}, {0x2010, 0x2028}, {0x20AC, 0x20AD}, {0x2190, 0x2194},
                             {0x2605, 0x2606}, {0x2713, 0x2714}, {0xFFFD, 0xFFFE}};
    std::vector<stbtt_pack_range> packRanges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Every array gets its final size here, before the loop below hands out pointers into them;
    // growing one later would leave chardata_for_range dangling.
    for (auto& r : ranges) packed.emplace_back(r[1] - r[0]);
    for (size_t k = 0; k < packed.size(); ++k) {
        stbtt_pack_range pr{};
        pr.font_size = font->_bakeSize;
        pr.first_unicode_codepoint_in_range = ranges[k][0];
        pr.num_chars = ranges[k][1] - ranges[k][0];
        pr.chardata_for_range = packed[k].data();
        packRanges.push_back(pr);
    }
    // the smallest square atlas that holds every glyph at this size
    int W = 128, H = 128;
    std::vector<unsigned char> alpha;
    for (bool packedAll = false; !packedAll;) {
        // Doubling comes first, so the sizes tried are 256, 512, 1024, 2048 and 4096. W and H keep
        // the size of the last attempt, which the texture coordinates below divide by.
        W *= 2;
        H *= 2;
        alpha.assign(static_cast<size_t>(W) * H, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), W, H, 0, 2, nullptr)) {
            Debug::Log(Format("Font {0} not loaded: cannot pack the atlas", path));
            return nullptr;
        }
        packedAll = stbtt_PackFontRanges(&pc, ttf.data(), 0, packRanges.data(), static_cast<int>(packRanges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (W >= 4096) break;  // keep what fitted
    }
    float scale = stbtt_ScaleForPixelHeight(&info, font->_bakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Stored as fractions of the pixel size. stb_truetype scales so that ascent minus descent
    // fills the bake height: with ascent 1900, descent -500 and gap 0 the three values are 0.79,
    // 0.21 and 1.0. The font's descent is negative below the baseline, hence the sign change.
    font->_ascent = ascent * scale / font->_bakeSize;
    font->_descent = -descent * scale / font->_bakeSize;
    font->_lineGap = (ascent - descent + gap) * scale / font->_bakeSize;

    for (size_t k = 0; k < packed.size(); ++k) {
        for (int i = 0; i < packRanges[k].num_chars; ++i) {
            const stbtt_packedchar& pch = packed[k][i];
            int cp = ranges[k][0] + i;
            // Codepoints the font lacks are left out, so that GetGlyph answers with '?' for them.
            // The space is kept regardless, for its advance.
            if (stbtt_FindGlyphIndex(&info, cp) == 0 && cp != 32) continue;
            Glyph g;
            g.codepoint = cp;
            // atlas rows are flipped below so that v grows upward
            g.u0 = pch.x0 / float(W);
            g.u1 = pch.x1 / float(W);
            g.v0 = 1.0f - pch.y1 / float(H);
            g.v1 = 1.0f - pch.y0 / float(H);
            g.x0 = pch.xoff;
            g.x1 = pch.xoff2;
            // stb_truetype measures y downward from the baseline, so the two edges swap as they
            // change sign: yoff -35 and yoff2 2 become y0 = -2 and y1 = 35.
            g.y0 = -pch.yoff2;
            g.y1 = -pch.yoff;
            g.advance = pch.xadvance;
            font->_glyphs.push_back(g);
        }
    }
    // GetGlyph searches by halving and needs this order, so the sort has to come before the lookup
    // of '?' below.
    std::sort(font->_glyphs.begin(), font->_glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // In a font without '?' this lookup returns the still default _missing, a glyph with no area
    // and no advance.
    font->_missing = font->GetGlyph('?');

    auto tex = std::make_shared<Texture2D>("FontAtlas", W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = &tex->pixels[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[static_cast<size_t>(y) * W + x];
        }
    font->_atlas = tex;
    return font;
}

const Font::Glyph& Font::GetGlyph(int codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, int cp) { return g.codepoint < cp; });
    if (it != _glyphs.end() && it->codepoint == codepoint) return *it;
    return _missing;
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
