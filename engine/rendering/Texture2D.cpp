/*
 * Makes RGBA8 images in memory, either filled at once, painted on first use or computed from
 * distance formulas, and finds them by name. Pixel reads and writes go through Pixels(), which
 * runs a pending paint function before handing out the buffer. The built-in shapes are static
 * locals, built on the first request and then shared by every caller. Registered textures are only
 * held weakly, so whoever registers one has to keep it alive.
 */
#include "engine/rendering/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>

// The buffer size uses the clamped members, not w and h, which works because width and height are
// declared before pixels. A negative size gives an empty image; otherwise it starts opaque white.
Texture2D::Texture2D(std::string name_, int w, int h)
    : name(std::move(name_)), width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<size_t>(width) * height * 4, 255) {}

namespace {
// Clamps before scaling so the cast can't wrap, then rounds: 0.5 becomes 127.5 and is stored as
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Painted(std::string name, int width, int height,
                                              std::function<void(Texture2D&)> paint) {
    // Only the size is set here; pixels stays empty until Pixels() allocates it.
    auto tex = std::make_shared<Texture2D>();
    tex->name = std::move(name);
    tex->width = std::max(0, width);
    tex->height = std::max(0, height);
    tex->_paint = std::move(paint);
    return tex;
}

const std::vector<uint8_t>& Texture2D::Pixels() const {
    if (_paint) {
        // Every texture lives in a shared_ptr to a non-const Texture2D, so
        // painting through this const view writes an object that may be written.
        auto& self = const_cast<Texture2D&>(*this);
        // The function is taken out and _paint cleared before the call, because paint usually
        // calls SetPixel, which calls Pixels() again and would otherwise recurse. The local also
        // frees its captures once painting is done.
        const std::function<void(Texture2D&)> paint = std::move(_paint);
        _paint = nullptr;
        // Allocated before painting so that SetPixel has a buffer to write to; pixels that paint
        // leaves alone stay opaque white.
        self.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
        paint(self);
    }
    return pixels;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // A pending paint must run first: the buffer is still empty, and painting later would
    // overwrite this pixel.
    Pixels();
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &Pixels()[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static auto t = std::make_shared<Texture2D>("White", 1, 1);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::SoftCircle() {
    static std::shared_ptr<Texture2D> t = [] {
        const int n = 64;
        auto tex = std::make_shared<Texture2D>("SoftCircle", n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres, so the shape is symmetric: x = 0 gives about -0.984
                // and x = 63 about +0.984.
                float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        return tex;
    }();
    return t;
}

namespace {
float Smooth01(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v * v * (3.0f - 2.0f * v);
}

/// A square white-on-clear image whose grey and alpha come from shade(x, y)
/// with x, y in -1..1 (centre 0).
template <class Shade>
std::shared_ptr<Texture2D> MakeShape(const char* name, int n, Shade shade) {
    auto tex = std::make_shared<Texture2D>(name, n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
            Color c = shade(dx, dy);
            tex->SetPixel(x, y, c);
        }
    return tex;
}

std::shared_ptr<Texture2D> StarShape() {
    static std::shared_ptr<Texture2D> t = MakeShape("Star", 64, [](float dx, float dy) {
        const float pi = 3.14159265f;
        float d = std::sqrt(dx * dx + dy * dy);
        // five points, the first straight up; the rim swings between 0.42 and 0.95
        float a = std::atan2(dx, dy);
        float sector = 2.0f * pi / 5.0f;
        // Distance from the nearest point's axis: 0 on a point, 1 midway between two. Adding 10
        // pi, exactly 25 sectors, keeps fmod's input positive without shifting the phase.
        float f = std::fabs(std::fmod(a + 10.0f * pi + sector * 0.5f, sector) - sector * 0.5f) / (sector * 0.5f);
        float rim = 0.95f - 0.53f * f;
        // Half opaque on the rim itself, blending over 0.04 to either side.
        float body = Smooth01((rim - d) / 0.08f + 0.5f);
        float glow = 0.35f * Smooth01(1.0f - d);
        return Color(1, 1, 1, std::max(body, glow * glow));
    });
    return t;
}

std::shared_ptr<Texture2D> CoinShape() {
    // a face seen straight on: raised rim, a darker groove inside it, a shine
    static std::shared_ptr<Texture2D> t = MakeShape("Coin", 64, [](float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy);
        float alpha = Smooth01((0.94f - d) / 0.06f);
        float grey = 0.95f;
        if (d > 0.74f) grey = 1.0f;
        else if (d > 0.64f) grey = 0.68f;
        // Centres the shine at (-0.3, 0.3), the upper left since rows run bottom to top.
        float sx = dx + 0.3f, sy = dy - 0.3f;
        float shine = Smooth01(1.0f - std::sqrt(sx * sx + sy * sy) / 0.3f);
        grey = std::min(1.0f, grey + 0.5f * shine);
        return Color(grey, grey, grey, alpha);
    });
    return t;
}

std::shared_ptr<Texture2D> SparkShape() {
    // a bright core with a thin four-pointed flare
    static std::shared_ptr<Texture2D> t = MakeShape("Spark", 64, [](float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy);
        float core = Smooth01(1.0f - d / 0.35f);
        // Thin across y through the exponential, and faded to nothing at the left and right edges.
        float fx = std::exp(-std::fabs(dy) * 18.0f) * Smooth01(1.0f - std::fabs(dx));
        float fy = std::exp(-std::fabs(dx) * 18.0f) * Smooth01(1.0f - std::fabs(dy));
        return Color(1, 1, 1, std::min(1.0f, core + fx + fy));
    });
    return t;
}

std::shared_ptr<Texture2D> RingShape() {
    static std::shared_ptr<Texture2D> t = MakeShape("Ring", 64, [](float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy);
        float band = (d - 0.78f) / 0.13f;
        return Color(1, 1, 1, std::exp(-band * band));
    });
    return t;
}

std::map<std::string, std::weak_ptr<Texture2D>>& Named() {
    static std::map<std::string, std::weak_ptr<Texture2D>> named;
    return named;
}
}  // namespace

void Texture2D::Register(const std::shared_ptr<Texture2D>& texture) {
    // The key is the name at this moment; renaming the texture later doesn't move its entry.
    if (texture && !texture->name.empty()) Named()[texture->name] = texture;
}

std::shared_ptr<Texture2D> Texture2D::Find(const std::string& name) {
    // Built-in names are tested first, so they win over a registered texture of the same name.
    if (name == "White") return White();
    if (name == "SoftCircle") return SoftCircle();
    if (name == "Star") return StarShape();
    if (name == "Coin") return CoinShape();
    if (name == "Spark") return SparkShape();
    if (name == "Ring") return RingShape();
    auto it = Named().find(name);
    // An entry whose texture has been destroyed locks to null, the same result as an unknown name.
    return it != Named().end() ? it->second.lock() : nullptr;
}
