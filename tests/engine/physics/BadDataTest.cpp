#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsBadData : public PhysicsFixture {};

TEST_F(PhysicsBadData, BrokenShapeValuesGiveUsableShapesAndOneLogLine) {
    auto* capsule = At("Capsule", {0, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->direction = 7;  // not an axis: y is used
    capsule->height = 4.0f;
    auto* sphere = At("Sphere", {10, 0, 0})->AddComponent<SphereCollider>();
    sphere->radius = -2.0f;  // the size counts, not the sign
    auto* box = At("Box", {20, 0, 0})->AddComponent<BoxCollider>();
    box->size = Vector3(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    StepFrames(1);
    EXPECT_TRUE(log->Contains("direction 7 is not 0, 1 or 2"));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1.9f, 0}, 0.05f)), std::vector<std::string>{"Capsule"});
    EXPECT_EQ(Names(Physics::OverlapSphere({11.9f, 0, 0}, 0.05f)), std::vector<std::string>{"Sphere"});
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0.45f, 0}, 0.01f)), std::vector<std::string>{"Box"});
}

TEST_F(PhysicsBadData, ShapeWithANaNSizeIsBuiltOnceNotEveryStep) {
    // NaN never equals itself; the shape must still count as unchanged, or
    // its body is taken apart and rebuilt (and its problem logged) each step.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = At("Body", {0, 0.5f, 0});
    go->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* odd = go->AddComponent<CapsuleCollider>();
    odd->direction = 9;
    odd->radius = std::numeric_limits<float>::quiet_NaN();
    auto* rb = go->AddComponent<Rigidbody>();
    StepSeconds(4.0f);
    int lines = 0;
    for (const std::string& line : log->lines) lines += line.find("direction 9 is not 0, 1 or 2") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(rb->IsSleeping());  // at rest on the floor, as a sound body would be
}

TEST_F(PhysicsBadData, NonFinitePlacementIsRefusedAndLogged) {
    Rigidbody* rb = Ball("Ball", {0, 0, 0});
    StepFrames(1);
    rb->transform()->SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    StepFrames(1);
    EXPECT_TRUE(log->Contains("moved to no finite position"));
    rb->transform()->SetPosition({5, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), std::vector<std::string>{"Ball"});
    RaycastHit hit;
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
}

}  // namespace
