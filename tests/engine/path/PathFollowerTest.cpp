/*
 * Moves an object along a spline path by speed, distance or start position and checks where it
 * ends up and which way it faces. The follower keeps its own place on the path, apart from the
 * transform, and writes the transform when it is placed or travels. Most tests use a straight path
 * 100 units long on +z, so a percent is simply z / 100.
 */
#include "engine/path/PathFollower.h"

#include <vector>

#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PathFollowerTest : public SceneFixture {
protected:
    // The follower gets no path here; tests attach it themselves, which lets one of them start
    // without any.
    void SetUp() override {
        SceneFixture::SetUp();
        path = Create("Path")->AddComponent<SplinePath>();
        path->SetControlPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
        follower = Create("Runner")->AddComponent<PathFollower>();
    }
    SplinePath* path = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, TravelsAtFollowSpeedFacingAlongThePath) {
    follower->SetPath(path);
    follower->followSpeed = 6.0f;
    StepFrames(60);
    // 6 units per second for 60 frames is 6 units, or 0.06 of the 100-unit path.
    EXPECT_NEAR(follower->distance(), 6.0f, 1e-3f);
    EXPECT_NEAR(follower->percent(), 0.06f, 1e-5f);
    ExpectNear(follower->transform()->position(), {0, 0, 6});
    ExpectNear(follower->transform()->forward(), {0, 0, 1});
}

TEST_F(PathFollowerTest, ZeroSpeedOrSwitchedOffLeavesTheObjectAlone) {
    follower->SetPath(path);
    follower->SetDistance(10);
    follower->transform()->SetPosition({7, 0, 0});  // someone else moves it
    StepFrames(10);
    ExpectNear(follower->transform()->position(), {7, 0, 0});
    follower->followSpeed = 6.0f;
    follower->SetEnabled(false);
    StepFrames(10);
    ExpectNear(follower->transform()->position(), {7, 0, 0});
    // The outside move to x = 7 did not touch the follower's own place, still 10 of 100 units.
    EXPECT_NEAR(follower->percent(), 0.1f, 1e-5f);
    follower->SetEnabled(true);
    StepFrames(1);
    // Travel resumes from the stored distance, not from where the object was put: 10 + 6/60 =
    // 10.1.
    EXPECT_NEAR(follower->transform()->position().z, 10.1f, 1e-3f);
}

TEST_F(PathFollowerTest, ClipRangeHoldsTheFollowerInsideAndEndsTravel) {
    // The order a level start uses: start 0, distance 0, then the clip.
    follower->SetPath(path);
    follower->SetStartPosition(0);
    follower->SetDistance(0);
    follower->SetClipRange(0.05f, 1.0f);
    // The clip takes effect at once, without a step: distance 0 lies before 5%, so the follower is
    // pushed to z = 5.
    EXPECT_FLOAT_EQ(follower->percent(), 0.05f);
    ExpectNear(follower->transform()->position(), {0, 0, 5});

    follower->followSpeed = -10.0f;  // backwards stops at the clip start
    StepFrames(30);
    EXPECT_FLOAT_EQ(follower->percent(), 0.05f);

    follower->SetClipRange(0.05f, 0.5f);
    follower->followSpeed = 30.0f;
    // Five seconds at 30 would cover 150 units; the clip end at 50% holds it at z = 50.
    StepFrames(300);
    EXPECT_FLOAT_EQ(follower->percent(), 0.5f);
    ExpectNear(follower->transform()->position(), {0, 0, 50});
}

TEST_F(PathFollowerTest, PlacementByDistanceAndStartPosition) {
    struct Case {
        float start, distance, expectedZ;
    };
    // The second case shows that a distance counts from the path's beginning, not from the start
    // position: start 0.3 places it at z = 30, then distance 0 takes it back to 0. The last two
    // are clamped to the ends.
    for (Case c : std::vector<Case>{{0.0f, 25.0f, 25.0f}, {0.3f, 0.0f, 0.0f}, {0.0f, 250.0f, 100.0f}, {0.0f, -4.0f, 0.0f}}) {
        follower->SetPath(path);
        follower->SetStartPosition(c.start);
        EXPECT_NEAR(follower->transform()->position().z, c.start * 100.0f, 1e-3f);
        follower->SetDistance(c.distance);
        EXPECT_NEAR(follower->transform()->position().z, c.expectedZ, 1e-3f) << c.distance;
        EXPECT_NEAR(follower->distance(), c.expectedZ, 1e-3f);
    }
}

TEST_F(PathFollowerTest, FacesTheCurveAsItTurns) {
    path->SetControlPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
    follower->SetPath(path);
    follower->followSpeed = 8.0f;
    for (int i = 0; i < 20; ++i) {
        // Each round is 0.1 s, or 0.8 units; twenty rounds cover 16 units, which is past the
        // straight first 10 and into the bend.
        StepFrames(6);
        SplinePath::Sample s = path->SampleAtPercent(follower->percent());
        ExpectNear(follower->transform()->position(), s.position);
        ExpectNear(follower->transform()->forward(), s.direction);
    }
    EXPECT_GT(follower->transform()->forward().x, 0.5f);  // turned toward +x
}

TEST_F(PathFollowerTest, WithoutAPathNothingMovesAndPercentIsZero) {
    follower->followSpeed = 6.0f;
    follower->SetDistance(10);
    follower->transform()->SetPosition({1, 2, 3});
    StepFrames(10);
    EXPECT_EQ(follower->percent(), 0.0f);
    ExpectNear(follower->transform()->position(), {1, 2, 3});

    // a path destroyed while following
    follower->SetPath(path);
    Object::Destroy(path->gameObject());
    // The follower may still move before the deferred destruction happens, so its resting place is
    // read only after these two frames.
    StepFrames(2);
    Vector3 at = follower->transform()->position();
    StepFrames(10);
    ExpectNear(follower->transform()->position(), at);
}

}  // namespace
