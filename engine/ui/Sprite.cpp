/*
 * Draws the built-in UI images pixel by pixel and resolves sprite names to shared sprites. A
 * lookup tries the process-wide table first, then the built-ins, then a texture of that name, and
 * stores what it made so that later lookups share one object. The shapes come from signed
 * distances turned into alpha, which gives edges one pixel of smoothing. SpriteByName puts a log
 * line around the lookup for callers that read names from data.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/ui/SpriteField.h"

namespace {

// Allocated once and never freed, so sprites can still be looked up while other statics are being
// destroyed at exit.
std::map<std::string, std::shared_ptr<Sprite>>& Registry() {
    static auto* r = new std::map<std::string, std::shared_ptr<Sprite>>;
    return *r;
}

/// Signed distance (pixels, negative inside) from p to a rounded rectangle
/// centred at c with half size h and corner radius r.
float RoundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // Measured from the inner rectangle that holds the corner centres. With half size 64 and
    // radius 48 its half size is 16, so a point 64 right of the centre gets qx = 48 and qy = -16.
    float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root term counts outside the inner rectangle, the min term inside it. The point above
    // gives 48 + 0 - 48 = 0, on the edge; the centre gives 0 - 16 - 48 = -64.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// Coverage of a pixel whose centre lies d pixels outside an edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Calls shade with pixel centres (0.5, 1.5, ...), which is what Coverage expects. Shapes here
// treat y as growing upwards.
template <class Shade>
std::shared_ptr<Texture2D> Generate(const char* name, int w, int h, Shade shade) {
    auto tex = std::make_shared<Texture2D>(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, shade(x + 0.5f, y + 0.5f));
    return tex;
}

// Returns null for a name that is not built in, which lets Find go on to textures. Each call draws
// the image anew; Find does the storing.
std::shared_ptr<Sprite> MakeBuiltIn(const std::string& name) {
    const float kRadius = 48.0f;
    if (name == "UI/Square") return Sprite::Create(name, Texture2D::White());
    if (name == "UI/RoundedRect") {
        const int n = 128;
        auto t = Generate("UI/RoundedRect", n, n, [&](float x, float y) {
            return Color(1, 1, 1, Coverage(RoundedRectDistance(x, y, n * 0.5f, n * 0.5f, n * 0.5f, n * 0.5f, kRadius)));
        });
        // Borders equal to the radius keep the corners whole; the middle 128 - 2 * 48 = 32 pixels
        // stretch.
        return Sprite::Create(name, t, {kRadius, kRadius, kRadius, kRadius});
    }
    if (name == "UI/Button") {
        // a face over a lip: the lower 16 pixels show the darker lip below the face
        const int n = 128;
        const float lip = 16.0f;
        auto t = Generate("UI/Button", n, n, [&](float x, float y) {
            float outer = RoundedRectDistance(x, y, n * 0.5f, n * 0.5f, n * 0.5f, n * 0.5f, kRadius);
            // The face is centred at y = 72 with half height 56, so it spans 16 to 128 and leaves
            // the lip below it.
            float face = RoundedRectDistance(x, y, n * 0.5f, n * 0.5f + lip * 0.5f, n * 0.5f, n * 0.5f - lip * 0.5f,
                                             kRadius);
            float shine = std::clamp((y - (n - 40.0f)) / 40.0f, 0.0f, 1.0f);  // a little lighter near the top
            float inFace = Coverage(face);
            // Blends from lip grey 0.62 to the face's 0.92 to 1.0. At y = 108 inside the face,
            // shine is 0.5 and grey is 0.96.
            float grey = 0.62f + (0.92f + 0.08f * shine - 0.62f) * inFace;
            return Color(grey, grey, grey, Coverage(outer));
        });
        // The bottom border is 48 + 16 = 64, so the lip and the face's lower corners both stay
        // unstretched.
        return Sprite::Create(name, t, {kRadius, kRadius + lip, kRadius, kRadius});
    }
    if (name == "UI/Circle") {
        const int n = 256;
        auto t = Generate("UI/Circle", n, n, [&](float x, float y) {
            float d = std::hypot(x - n * 0.5f, y - n * 0.5f) - n * 0.5f;
            return Color(1, 1, 1, Coverage(d));
        });
        return Sprite::Create(name, t);
    }
    if (name == "UI/Ring") {
        const int n = 256;
        const float thickness = 14.0f;
        auto t = Generate("UI/Ring", n, n, [&](float x, float y) {
            float d = std::hypot(x - n * 0.5f, y - n * 0.5f);
            // The product keeps only what lies inside the outer circle and outside the inner one:
            // a band from radius 114 to 128.
            float outer = Coverage(d - n * 0.5f), inner = Coverage(n * 0.5f - thickness - d);
            return Color(1, 1, 1, outer * inner);
        });
        return Sprite::Create(name, t);
    }
    if (name == "UI/Shadow") {
        // a rounded rect blurred over 32 pixels; the border covers the blur and the corner
        const int n = 160;
        const float blur = 32.0f;
        auto t = Generate("UI/Shadow", n, n, [&](float x, float y) {
            float d = RoundedRectDistance(x, y, n * 0.5f, n * 0.5f, n * 0.5f - blur, n * 0.5f - blur, kRadius);
            // Alpha falls from 1 at 32 pixels inside the edge to 0 at 32 outside, which is where
            // the texture ends at the middle of each side.
            float a = std::clamp(0.5f - d / (2.0f * blur), 0.0f, 1.0f);
            // Smoothstep flattens both ends of the ramp, so the blur shows no visible start or
            // stop; the midpoint 0.5 stays 0.5.
            return Color(1, 1, 1, a * a * (3.0f - 2.0f * a));
        });
        const float b = kRadius + blur;
        return Sprite::Create(name, t, {b, b, b, b});
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture, Border border,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->border = border;
    // Zero, negative and NaN all fail the comparison and become 1.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return s;
}

// The key is the name at this moment; renaming the sprite later does not move its entry. Null is
// ignored.
void Sprite::Register(const std::shared_ptr<Sprite>& sprite) {
    if (sprite) Registry()[sprite->name] = sprite;
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& r = Registry();
    // Checked first, so a sprite registered under a built-in name takes its place.
    if (auto it = r.find(name); it != r.end()) return it->second;
    std::shared_ptr<Sprite> s = MakeBuiltIn(name);
    if (!s)
        if (auto tex = Texture2D::Find(name)) s = Create(name, tex);
    // Misses are not stored, so a texture that becomes available later can still be found.
    if (s) r[name] = s;
    return s;
}

// An empty name means no sprite on purpose and returns null without logging.
std::shared_ptr<Sprite> SpriteByName(const std::string& name, const char* owner) {
    if (name.empty()) return nullptr;
    auto s = Sprite::Find(name);
    if (!s) Debug::Log(Format("{0}: no sprite named {1}; drawn plain", owner, name));
    return s;
}
