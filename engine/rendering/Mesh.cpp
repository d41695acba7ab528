/*
 * Builds the primitive shapes as triangle lists and shares one finished mesh per shape.
 * CreatePrimitive assembles a shape from quads, lathed profiles and discs, each helper appending
 * to the same mesh, and then Flatten splits it into separate triangles with face normals.
 * Primitive caches that result. The enum values must stay 0 to 6 without gaps, since they index
 * the cache and drive the name parsing loop.
 */
#include "engine/rendering/Mesh.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {

constexpr int kRound = 12;  // segments around round shapes: low-poly but round enough

void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // a b c d counter-clockwise seen from the side the face looks at
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // The winding sets the facing: for the box's back face b - a is (-1, 0, 0) and c - a is (-1,
    // 1, 0), so the normal is -z. The four points must lie in one plane, as only a, b and c are
    // used.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// A surface of revolution around y: profile points (radius, y) from
/// bottom to top; rings of kRound segments.
void Lathe(Mesh& m, const std::vector<Vector2>& profile) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // Runs to kRound inclusive, so a ring has 13 vertices: the last repeats the first position
        // but has u = 1, which keeps the texture from running backwards across the last segment.
        for (int s = 0; s <= kRound; ++s) {
            float a = 2.0f * Mathf::PI * s / kRound;
            Vector3 p(profile[i].x * std::sin(a), profile[i].y, profile[i].x * std::cos(a));
            // Flatten replaces this sideways normal, which ignores the profile's slope. The
            // profile needs two points or more, since v divides by size - 1.
            m.vertices.push_back({p, Vector3(std::sin(a), 0, std::cos(a)),
                                  {static_cast<float>(s) / kRound, static_cast<float>(i) / (profile.size() - 1)}});
        }
    }
    const uint32_t row = kRound + 1;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < kRound; ++s) {
            uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            // skip triangles that collapse at a pole
            if (profile[i].x > 1e-6f) m.indices.insert(m.indices.end(), {a, b, c});
            // A cone's upper radius is 0, so this triangle is dropped and each of its 12 segments
            // keeps one.
            if (profile[i + 1].x > 1e-6f) m.indices.insert(m.indices.end(), {b, d, c});
        }
    }
}

/// A flat disc at height y facing up (up = true) or down.
void Disc(Mesh& m, float radius, float y, bool up) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Vector3 n = up ? Vector3::up() : Vector3::down();
    m.vertices.push_back({Vector3(0, y, 0), n, {0.5f, 0.5f}});
    for (int s = 0; s <= kRound; ++s) {
        float a = 2.0f * Mathf::PI * s / kRound;
        m.vertices.push_back({Vector3(radius * std::sin(a), y, radius * std::cos(a)), n,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (int s = 0; s < kRound; ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        // The order of a and b must match the facing, because Flatten takes the normal from the
        // winding and not from n.
        if (up) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

std::vector<Vector2> Hemisphere(float radius, float centreY, bool top, int rings) {
    std::vector<Vector2> out;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;  // 0..1 from equator/pole
        // Both halves run upward in y, as Lathe expects. For the bottom, a goes from 90 degrees
        // (pole, r = 0) to 0 (equator, r = radius); the top goes the other way.
        float a = top ? t * Mathf::PI * 0.5f : (1.0f - t) * Mathf::PI * 0.5f;
        float r = radius * std::cos(a);
        float y = centreY + (top ? radius * std::sin(a) : -radius * std::sin(a));
        out.push_back({r, y});
    }
    return out;
}

}  // namespace

Mesh Mesh::CreatePrimitive(PrimitiveType type) {
    Mesh m;
    m.name = PrimitiveTypeName(type);
    switch (type) {
        case PrimitiveType::Box: {
            const float h = 0.5f;
            Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                            {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
            AddQuad(m, p[1], p[0], p[3], p[2]);  // back (-z)
            AddQuad(m, p[4], p[5], p[6], p[7]);  // front (+z)
            AddQuad(m, p[0], p[4], p[7], p[3]);  // left
            AddQuad(m, p[5], p[1], p[2], p[6]);  // right
            AddQuad(m, p[3], p[7], p[6], p[2]);  // top
            AddQuad(m, p[0], p[1], p[5], p[4]);  // bottom
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<Vector2> prof;
            const int rings = 8;
            for (int i = 0; i <= rings; ++i) {
                // Steps of 22.5 degrees from the lower pole: i = 0 gives y = -0.5, i = 4 the
                // equator with radius 0.5, i = 8 gives y = 0.5.
                float a = -Mathf::PI * 0.5f + Mathf::PI * i / rings;
                prof.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
            }
            // The cosine at a pole is only nearly 0 in float; exact zeros make the pole's vertices
            // coincide.
            prof.front().x = prof.back().x = 0.0f;
            Lathe(m, prof);
            break;
        }
        case PrimitiveType::Capsule: {
            auto bottom = Hemisphere(0.5f, -0.5f, false, 4);
            auto top = Hemisphere(0.5f, 0.5f, true, 4);
            std::vector<Vector2> prof(bottom.begin(), bottom.end());
            // The bottom ends at y = -0.5 and the top starts at y = 0.5, both with radius 0.5, so
            // Lathe's band between them forms the straight wall.
            prof.insert(prof.end(), top.begin(), top.end());
            prof.front().x = prof.back().x = 0.0f;
            Lathe(m, prof);
            break;
        }
        case PrimitiveType::Cylinder:
            Lathe(m, {{0.5f, -1.0f}, {0.5f, 1.0f}});
            Disc(m, 0.5f, 1.0f, true);
            Disc(m, 0.5f, -1.0f, false);
            break;
        case PrimitiveType::Cone:
            Lathe(m, {{0.5f, -0.5f}, {0.0f, 0.5f}});
            Disc(m, 0.5f, -0.5f, false);
            break;
        case PrimitiveType::Plane:
            AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
            break;
        case PrimitiveType::Quad:
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
            break;
    }
    m.Flatten();
    return m;
}

void Mesh::Flatten() {
    std::vector<MeshVertex> out;
    out.reserve(indices.size());
    const size_t n = vertices.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;  // broken triangle
        MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position).normalized();
        a.normal = b.normal = c.normal = n;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    vertices = std::move(out);
    // A box goes from 24 vertices and 36 indices to 36 of each. Vertices that no triangle used are
    // gone, and so are one or two leftover indices at the end.
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 7> cache;
    int i = static_cast<int>(type);
    // An out-of-range value shares Box's slot, so the index can't leave the array.
    if (i < 0 || i >= 7) i = 0;
    if (!cache[i]) cache[i] = std::make_shared<const Mesh>(CreatePrimitive(static_cast<PrimitiveType>(i)));
    return cache[i];
}

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Box";
}

bool TryParsePrimitiveType(const std::string& name, PrimitiveType& out) {
    for (int i = 0; i < 7; ++i) {
        if (name == PrimitiveTypeName(static_cast<PrimitiveType>(i))) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    }
    // out is overwritten on failure too, so a default the caller put there doesn't survive.
    out = PrimitiveType::Box;
    return false;
}
