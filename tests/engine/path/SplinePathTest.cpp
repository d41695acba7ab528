/*
 * Samples spline paths by distance and by percent and checks position, direction and length.
 * Control points are local to the path's object, while answers come back in world space, so moving
 * or turning the object changes them. Tests build a path from a point list, then compare samples
 * with known geometry or with neighbouring samples. Lists without two distinct points have their
 * own parametrised cases.
 */
#include "engine/path/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

namespace {

class SplinePathTest : public SceneFixture {
protected:
    SplinePath* MakePath(std::vector<Vector3> points, Vector3 at = Vector3::zero()) {
        GameObject* go = Create("Path");
        go->transform()->SetPosition(at);
        auto* p = go->AddComponent<SplinePath>();
        p->SetControlPoints(std::move(points));
        return p;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The x values swing to both sides while z runs from 0 to 100, which makes the path longer than
// the 100 units between its ends.
const std::vector<Vector3> kCurved = {{0, 0, 0}, {0, 0, 20}, {3, 0, 45}, {-2, 0, 70}, {0, 0, 100}};

TEST_F(SplinePathTest, StraightPointsGiveAStraightPathOfTheirLength) {
    SplinePath* p = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    EXPECT_NEAR(p->length(), 30.0f, 1e-3f);
    for (float d : {0.0f, 5.0f, 10.0f, 17.5f, 30.0f}) {
        SplinePath::Sample s = p->SampleAtDistance(d);
        ExpectNear(s.position, {0, 0, d});
        ExpectNear(s.direction, {0, 0, 1});
        // Percent goes by length, not by control point: the middle point at d = 10 is at 0.333,
        // not 0.5.
        EXPECT_NEAR(s.percent, d / 30.0f, 1e-4f);
    }
}

TEST_F(SplinePathTest, CurvePassesThroughEveryControlPoint) {
    SplinePath* p = MakePath(kCurved);
    for (const Vector3& cp : kCurved) {
        float best = 1e9f;
        // The distance at which the curve meets a control point is not known beforehand, so the
        // whole path is searched in fine steps for the closest sample.
        for (float d = 0; d <= p->length(); d += 0.01f) best = std::fmin(best, (p->SampleAtDistance(d).position - cp).magnitude());
        EXPECT_LT(best, 0.02f) << "control point " << cp.x << "," << cp.z;
    }
}

TEST_F(SplinePathTest, EqualDistancesAreEqualStepsAlongACurve) {
    // Arc-length parametrisation: a follower at constant speed moves evenly.
    SplinePath* p = MakePath(kCurved);
    const float step = 0.5f;
    Vector3 previous = p->SampleAtDistance(0).position;
    for (float d = step; d <= p->length(); d += step) {
        Vector3 now = p->SampleAtDistance(d).position;
        // This measures the chord, which is slightly shorter than the 0.5 of arc it spans where
        // the path bends; the tolerance covers that.
        EXPECT_NEAR((now - previous).magnitude(), step, 0.01f) << "at " << d;
        previous = now;
    }
    EXPECT_GT(p->length(), 100.0f);  // longer than the straight line between the ends
}

TEST_F(SplinePathTest, DirectionIsTheUnitTangentOfTravel) {
    SplinePath* p = MakePath(kCurved);
    // Staying 1 unit away from both ends keeps the samples at d - 0.05 and d + 0.05 on the path.
    // Clamping at an end would shorten the chord to one side.
    for (float d = 1.0f; d < p->length() - 1.0f; d += 7.0f) {
        SplinePath::Sample s = p->SampleAtDistance(d);
        Vector3 chord = (p->SampleAtDistance(d + 0.05f).position - p->SampleAtDistance(d - 0.05f).position).normalized();
        EXPECT_NEAR(s.direction.magnitude(), 1.0f, 1e-4f);
        // A dot product of 0.9999 allows the two directions to differ by about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(s.direction, chord), 0.9999f) << "at " << d;
    }
}

TEST_F(SplinePathTest, UnevenSpacingNeverRunsBackwards) {
    // Uniform Catmull-Rom overshoots and turns back between bunched points;
    // the centripetal form keeps travel along z one-way.
    SplinePath* p = MakePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 1.05f}, {0, 0, 40}, {0, 0, 41}});
    // Starts below the first point's z so that the first comparison passes.
    float lastZ = -1.0f;
    for (float d = 0; d <= p->length(); d += 0.05f) {
        float z = p->SampleAtDistance(d).position.z;
        EXPECT_GE(z, lastZ - 1e-4f) << "at " << d;
        lastZ = z;
    }
}

TEST_F(SplinePathTest, DistancesAndPercentsAreClampedToThePath) {
    SplinePath* p = MakePath({{0, 0, 0}, {0, 0, 10}});
    ExpectNear(p->SampleAtDistance(-5).position, {0, 0, 0});
    ExpectNear(p->SampleAtDistance(50).position, {0, 0, 10});
    ExpectNear(p->SampleAtPercent(2).position, {0, 0, 10});
    EXPECT_FLOAT_EQ(p->SampleAtDistance(50).percent, 1.0f);
    EXPECT_NEAR(p->DistanceAtPercent(0.25f), 2.5f, 1e-4f);
}

TEST_F(SplinePathTest, AnswersInWorldSpaceAndFollowsTheObject) {
    SplinePath* p = MakePath({{0, 0, 0}, {0, 0, 10}}, {5, 0, 100});
    ExpectNear(p->SampleAtDistance(0).position, {5, 0, 100});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // the path now runs along +x
    // The turn maps local +z to world +x, so 10 units along the path from (5, 0, 100) is (15, 0,
    // 100). The path was already sampled before the turn, so an answer kept in world space would
    // be out of date here.
    ExpectNear(p->SampleAtDistance(10).position, {15, 0, 100});
    ExpectNear(p->SampleAtDistance(3).direction, {1, 0, 0});
    p->SetControlPoints({{0, 0, 0}, {0, 0, 4}});
    // Setting new points after sampling must also replace the measured length, from 10 to 4.
    EXPECT_NEAR(p->length(), 4.0f, 1e-3f);
}

struct DegenerateCase {
    const char* name;
    std::vector<Vector3> points;
};

class SplinePathDegenerate : public SplinePathTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(SplinePathDegenerate, HasNoLengthStaysAtTheObjectAndSaysSoOnce) {
    SplinePath* p = MakePath(GetParam().points, {1, 0, 2});
    EXPECT_EQ(p->length(), 0.0f);
    SplinePath::Sample s = p->SampleAtDistance(3);
    // Without points the object's own position is the answer, otherwise the first point in world
    // space: (0, 0, 3) on an object at (1, 0, 2) gives (1, 0, 5).
    Vector3 expected = GetParam().points.empty() ? Vector3(1, 0, 2) : p->transform()->TransformPoint(GetParam().points[0]);
    ExpectNear(s.position, expected);
    ExpectNear(s.direction, {0, 0, 1});
    // One more query on the same path, so that the count below shows the message is logged once
    // and not per call.
    p->SampleAtPercent(0.5f);
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(),
                         "SplinePath 'Path': needs two or more distinct control points; it has no length"),
              1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePathDegenerate,
                         ::testing::Values(DegenerateCase{"none", {}}, DegenerateCase{"one", {{0, 0, 3}}},
                                           DegenerateCase{"two_equal", {{0, 0, 3}, {0, 0, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplinePathTest, RepeatedPointsInsideThePathAreSkipped) {
    // A repeated point makes a segment of zero length, where dividing by the point spacing would
    // give NaN. The loop samples d = 10, exactly on the repeated point.
    SplinePath* p = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(p->length(), 20.0f, 1e-3f);
    for (float d = 0; d <= 20.0f; d += 0.5f) {
        SplinePath::Sample s = p->SampleAtDistance(d);
        EXPECT_FALSE(std::isnan(s.position.z) || std::isnan(s.direction.z)) << "at " << d;
        ExpectNear(s.position, {0, 0, d});
    }
}

}  // namespace
