/*
 * Checks the mapping between world and screen, the choice of main camera, the built-in primitive
 * meshes and the list of active renderers. The camera tests share a fixture that fixes the screen
 * at 400 by 800 before each test, and the pixel values expected below depend on that size. The
 * mesh tests need no scene and look at vertices and indices directly. Where an object is
 * destroyed, a step follows before the result is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/Camera.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

namespace {

class CameraTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The screen size is static and shared, so it is set anew for each test.
        Screen::width = 400;
        Screen::height = 800;
    }
    Camera* MakeCamera(Vector3 pos, Vector3 euler = {}) {
        GameObject* go = Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenFollowsTheLeftHandedAxes) {
    Camera* cam = MakeCamera(Vector3(0, 0, -10));
    Vector3 centre = cam->WorldToScreenPoint(Vector3(0, 0, 0));
    // A point on the camera's axis lands in the middle of the screen, 400 / 2 and 800 / 2, and z
    // holds its distance along the view, here 10.
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(1, 0, 0)).x, 200.0f);  // +x is to the right
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(0, 1, 0)).y, 400.0f);  // +y is up
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -20)).z, 0.0f);  // behind the camera

    // the top edge of the view is fieldOfView / 2 above the axis
    float up = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    // Ten units ahead, half of a 60 degree view reaches up 10 * tan(30°), about 5.77. That maps to
    // 800, so screen y grows from the bottom edge upward.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, up, 0)).y, 800.0f, 0.05f);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    // Turned about two axes and off the origin, so a wrong order of rotation or a missing
    // translation shows up.
    Camera* cam = MakeCamera(Vector3(2, 7, -9), Vector3(28, 15, 0));
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, 1, 12), Vector3(-4, 0.5f, 3)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        // The z of the screen point carries the depth; x and y alone would fix only a ray.
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
        Vector3 dir = cam->ScreenPointToDirection(Vector2(s.x, s.y));
        Vector3 toP = (p - cam->transform()->position()).normalized();
        // Both vectors have length 1, so a dot product of 1 means the same direction, whatever the
        // depth of the point.
        EXPECT_NEAR(Vector3::Dot(dir, toP), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheLowestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(Vector3());
    Camera* b = MakeCamera(Vector3());
    EXPECT_EQ(Camera::main(), a);  // equal depth: the first enabled
    b->depth = -1.0f;
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    Object::Destroy(a->gameObject());
    StepFrames(1);
    // The second camera is still inactive and must not step in once the first is gone.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(MeshTest, PrimitivesSpanOneUnitAndFaceOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrimitiveTypeName(c.type));
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_GT(mesh->triangleCount(), 0);
        // The bounds start inside out, so the first vertex replaces both.
        Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (const MeshVertex& v : mesh->vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
        }
        // Round sides are made of flat pieces whose corners need not lie on the x or z axis, so
        // these limits are looser than those for y.
        EXPECT_NEAR(lo.x, c.min.x, 0.02f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-4f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.max.z, 0.02f);
        // convex and centred: every face's winding normal points away from the centre
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vector3 a = mesh->vertices[mesh->indices[i]].position;
            const Vector3 b = mesh->vertices[mesh->indices[i + 1]].position;
            const Vector3 d = mesh->vertices[mesh->indices[i + 2]].position;
            Vector3 n = Vector3::Cross(b - a, d - a);
            Vector3 centroid = (a + b + d) / 3.0f;
            // For a convex shape around the origin, the centroid of a face points outward from it.
            // A triangle wound the wrong way gives a negative value and one without area gives
            // zero, so both fail.
            ASSERT_GT(Vector3::Dot(n, centroid), 0.0f) << "triangle " << i / 3;
            // The first corner stores the normal of its face, so faces at different angles cannot
            // share that vertex.
            EXPECT_EQ(mesh->vertices[mesh->indices[i]].normal, n.normalized());
        }
    }
}

TEST(MeshTest, FlatSurfacesFaceTheirDocumentedSide) {
    auto plane = Mesh::Primitive(PrimitiveType::Plane);
    for (const MeshVertex& v : plane->vertices) EXPECT_EQ(v.normal, Vector3::up());
    auto quad = Mesh::Primitive(PrimitiveType::Quad);
    for (const MeshVertex& v : quad->vertices) EXPECT_EQ(v.normal, Vector3::back());
    PrimitiveType t;
    EXPECT_TRUE(TryParsePrimitiveType("Capsule", t));
    EXPECT_EQ(t, PrimitiveType::Capsule);
    // A failed parse still writes its output: the Capsule from the call before is replaced by Box.
    EXPECT_FALSE(TryParsePrimitiveType("Teapot", t));
    EXPECT_EQ(t, PrimitiveType::Box);
}

TEST_F(CameraTest, RenderersListOnlyWhileEnabledInALiveScene) {
    GameObject* go = Create("box");
    auto* r = go->AddComponent<MeshRenderer>();
    auto count = [&] {
        int n = 0;
        // Adds one for each entry equal to r, so a renderer listed twice would give 2.
        for (MeshRenderer* m : MeshRenderer::Active()) n += m == r;
        return n;
    };
    EXPECT_EQ(count(), 1);
    r->SetEnabled(false);
    EXPECT_EQ(count(), 0);
    r->SetEnabled(true);
    // The renderer itself stays enabled here; an inactive object is enough to take it off the
    // list, and activating the object puts it back.
    go->SetActive(false);
    EXPECT_EQ(count(), 0);
    go->SetActive(true);
    EXPECT_EQ(count(), 1);
    Object::Destroy(go);
    StepFrames(1);
    EXPECT_EQ(count(), 0);
    // Stricter than the count: no renderer at all may be left, including any from elsewhere.
    EXPECT_TRUE(MeshRenderer::Active().empty());
}

}  // namespace
