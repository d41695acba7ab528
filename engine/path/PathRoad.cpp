/*
 * Builds a ribbon mesh by sampling the path at even distances, placing a left and a right vertex
 * at each sample and joining neighbouring pairs with two triangles. Start does this once and needs
 * both a MeshRenderer on the object and a path.
 */
#include "engine/path/PathRoad.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/path/SplinePath.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PathRoad::Start() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer || !path) return;
    renderer->customMesh = std::make_shared<const Mesh>(BuildMesh());
}

Mesh PathRoad::BuildMesh() const {
    Mesh mesh;
    mesh.name = "PathRoad";
    const SplinePath* p = path.Get();
    if (!p || p->length() <= 0.0f) return mesh;
    const float total = p->length();
    // Rounding up keeps pieces no longer than the step: length 10.5 at step 1 gives 11 pieces. The
    // floor of 0.05 guards against a zero or negative step.
    const int pieces = std::max(1, static_cast<int>(std::ceil(total / std::max(step, 0.05f))));
    const Transform* t = transform();
    for (int i = 0; i <= pieces; ++i) {
        SplinePath::Sample s = p->SampleAtDistance(total * static_cast<float>(i) / pieces);
        // The cross product with up is horizontal, so the ribbon stays level from side to side on
        // slopes.
        Vector3 across = Vector3::Cross(Vector3::up(), s.direction).normalized() * (width * 0.5f);
        Vector3 centre = s.position + Vector3::up() * lift;
        // Samples are in world space, but the mesh is stored in this object's space.
        Vector3 left = t->InverseTransformPoint(centre - across);
        Vector3 right = t->InverseTransformPoint(centre + across);
        // The texture coordinate grows by 1 per road width: at width 6, distance 12 gives 2.
        const float v = s.distance / std::max(width, 0.01f);
        mesh.vertices.push_back({left, Vector3::up(), {0.0f, v}});
        mesh.vertices.push_back({right, Vector3::up(), {1.0f, v}});
        // The first pair has no earlier pair to join. At i = 1 the indices are a 0, b 2, c 3 and d
        // 1.
        if (i == 0) continue;
        // previous left, this left, this right / previous left, this right, previous right
        const uint32_t a = static_cast<uint32_t>(2 * (i - 1)), b = a + 2, c = a + 3, d = a + 1;
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
    return mesh;
}

FW_REFLECT(PathRoad) {
    type.Field("path", &PathRoad::path)
        .Field("width", &PathRoad::width)
        .Field("step", &PathRoad::step)
        .Field("lift", &PathRoad::lift);
}
