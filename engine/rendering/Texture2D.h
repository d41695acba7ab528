#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceId.h"
#include "engine/math/Color.h"

/// An RGBA8 image in memory (rows bottom to top, as GL reads them). The
/// renderer uploads it on first use and again when version changes.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(std::string name, int width, int height);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    /// Smooth (linear) or blocky (nearest) sampling.
    bool filterLinear = true;

    /// A width×height texture whose pixels paint makes the first time they
    /// are read or set (Pixels, GetPixel, SetPixel, the renderer's upload):
    /// drawn icons are registered at start-up and painted when first shown.
    static std::shared_ptr<Texture2D> Painted(std::string name, int width, int height,
                                              std::function<void(Texture2D&)> paint);
    /// The pixels, painted first when they are still due.
    const std::vector<uint8_t>& Pixels() const;
    /// False while a painted texture waits for its first use.
    bool painted() const { return !_paint; }

    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    /// Call after editing pixels so the renderer uploads them again.
    void Apply() { ++version; }

    /// Makes a texture findable by its name (templates name sprites this
    /// way); a later texture of the same name replaces it.
    static void Register(const std::shared_ptr<Texture2D>& texture);
    /// A registered texture, or a built-in: "White", "SoftCircle", and the
    /// effect shapes "Star" (five points), "Coin" (a grey face with rim and
    /// shine, tinted by its user), "Spark" (core with a cross flare), "Ring"
    /// (a thin soft circle); null when unknown.
    static std::shared_ptr<Texture2D> Find(const std::string& name);

    /// Shared 1×1 white (for untextured quads).
    static std::shared_ptr<Texture2D> White();
    /// Shared round spot, opaque in the middle and fading to the rim
    /// (default particle and blob-shadow shape).
    static std::shared_ptr<Texture2D> SoftCircle();

    uint32_t version = 1;
    /// Key of the renderer's copy.
    ResourceId id;

private:
    // Runs once, on the thread that draws; empty once painted.
    mutable std::function<void(Texture2D&)> _paint;
};
