#include "engine/rendering/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>

Texture2D::Texture2D(std::string name_, int w, int h)
    : name(std::move(name_)), width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<size_t>(width) * height * 4, 255) {}

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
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
std::map<std::string, std::weak_ptr<Texture2D>>& Named() {
    static std::map<std::string, std::weak_ptr<Texture2D>> named;
    return named;
}
}  // namespace

void Texture2D::Register(const std::shared_ptr<Texture2D>& texture) {
    if (texture && !texture->name.empty()) Named()[texture->name] = texture;
}

std::shared_ptr<Texture2D> Texture2D::Find(const std::string& name) {
    if (name == "White") return White();
    if (name == "SoftCircle") return SoftCircle();
    auto it = Named().find(name);
    return it != Named().end() ? it->second.lock() : nullptr;
}
