#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceId.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// The built-in shapes figures are made of. Each is centred on the origin
/// and spans one unit (Box: 1×1×1; Sphere: diameter 1; Capsule and
/// Cylinder: height 2 along y, diameter 1; Cone: height 1, base radius 0.5
/// at y = -0.5; Plane: 10×10 on y = 0 facing up; Quad: 1×1 on z = 0 facing -z).
enum class PrimitiveType { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Cone = 4, Plane = 5, Quad = 6 };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// Triangle geometry as data (no GL); the renderer uploads it once per
/// mesh and draws every user of the same mesh in one instanced batch.
class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    /// The shared mesh of a primitive (made on first use, flat-shaded).
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type);
    /// A new mesh of a primitive (for callers that edit it).
    static Mesh CreatePrimitive(PrimitiveType type);
    /// Gives every triangle its own vertices and face normal: the faceted
    /// low-poly look.
    void Flatten();

    /// Key of the renderer's copy: a mesh is uploaded once, so make a new
    /// mesh rather than editing one that was drawn.
    ResourceId id;
};

/// Name of a primitive ("Box", "Sphere", …) and back; unknown names give Box.
const char* PrimitiveTypeName(PrimitiveType type);
bool TryParsePrimitiveType(const std::string& name, PrimitiveType& out);
