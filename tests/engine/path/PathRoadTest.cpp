/*
 * Checks the ribbon mesh that a road component builds along a spline path and hands to the
 * renderer on the same object. The mesh appears after a frame has been stepped, so path and width
 * are set before that.
 */
#include "engine/path/PathRoad.h"

#include <cmath>

#include "engine/path/SplinePath.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

namespace {

class PathRoadTest : public SceneFixture {};

TEST_F(PathRoadTest, RibbonFollowsThePathAtItsWidthAndFacesUp) {
    GameObject* go = Create("Road");
    // An offset object tells local from world space: vertices are stored locally while path
    // samples are in world space, so the vertices go through TransformPoint before the two are
    // compared.
    go->transform()->SetPosition({0, 0, 10});
    auto* path = go->AddComponent<SplinePath>();
    path->SetControlPoints({{0, 0, 0}, {0, 0, 20}, {4, 0, 40}});
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* road = go->AddComponent<PathRoad>();
    road->path = path;
    road->width = 6.0f;
    StepFrames(1);

    ASSERT_TRUE(renderer->customMesh);
    const Mesh& mesh = *renderer->customMesh;
    // Keeps the loops below from passing on an empty or very coarse mesh.
    ASSERT_GT(mesh.triangleCount(), 30);
    for (size_t i = 0; i + 1 < mesh.vertices.size(); i += 2) {
        // each pair straddles the path point between them, 6 units apart
        Vector3 left = go->transform()->TransformPoint(mesh.vertices[i].position);
        Vector3 right = go->transform()->TransformPoint(mesh.vertices[i + 1].position);
        EXPECT_NEAR((right - left).magnitude(), 6.0f, 1e-3f);
        Vector3 mid = (left + right) * 0.5f;
        float best = 1e9f;
        // Brute-force search for the nearest path point. Samples 0.05 apart leave at most about
        // 0.025 of error along the path, within the 0.05 allowed.
        for (float d = 0; d <= path->length(); d += 0.05f) best = std::fmin(best, (path->SampleAtDistance(d).position - mid).magnitude());
        EXPECT_LT(best, 0.05f);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // culling keeps faces that wind like the built-in plane's: normal up
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        // For a = (-3,0,0), b = (-3,0,1), c = (3,0,0) the cross product's y is 1 x 6 = 6, so the
        // face points up; swapping b and c gives -6.
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(PathRoadTest, NoPathLeavesTheRendererAlone) {
    GameObject* go = Create("Road");
    auto* renderer = go->AddComponent<MeshRenderer>();
    go->AddComponent<PathRoad>();
    StepFrames(1);
    EXPECT_FALSE(renderer->customMesh);
}

}  // namespace
