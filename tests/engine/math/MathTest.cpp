/*
 * Pins down the numeric conventions of the math library: axis directions, Euler order, rounding,
 * saturation, curve and gradient evaluation, and random ranges. Expected values are mostly worked
 * out by hand, with tolerances where float error builds up. The random test reseeds the shared
 * generator itself, so its draws do not depend on which tests ran before.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // Compares the length of the difference, not each component. A NaN makes the comparison false
    // and so counts as a failure, and an eps of 0 demands a zero distance.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(WorldConventions, PositiveYawTurnsForwardToRight) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    // positive pitch looks down
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    // Up is +Y, forward +Z and right +X, so the usual cross formula gives x = 1*1 - 0*0 = 1.
    // Swapping the operands would give left.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
}

TEST(WorldConventions, RightOfPlusXFacingIsMinusZ) {
    Quaternion q = Quaternion::LookRotation(Vector3::right());
    // Facing +X is a yaw of 90 degrees, which carries the right axis from +X round to -Z while up
    // stays put.
    EXPECT_TRUE(Near(q * Vector3::right(), Vector3::back()));
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3::up()));
}

TEST(WorldConventions, EulerRoundTripsThroughQuaternion) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 350, 5}, {300, 45, 270}, {45, 180, 90}, {359, 1, 2}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Rotations are compared instead of angles because different triples can mean the same
        // rotation: (180, 0, 0) equals (0, 180, 180).
        EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // straight down keeps the heading in the yaw
    Vector3 down = Quaternion::Euler(90, 30, 0).eulerAngles();
    EXPECT_NEAR(down.x, 90.0f, 1e-2f);
    // At a pitch of 90 yaw and roll turn about the same line, so many pairs fit; the whole
    // rotation is what must survive.
    EXPECT_TRUE(Quaternion::Euler(down) == Quaternion::Euler(90, 30, 0));
}

TEST(WorldConventions, EulerAppliesZThenXThenY) {
    // The rightmost factor acts on a vector first: roll 10, then pitch 20, then yaw 30. Quaternion
    // products do not commute, so reordering the factors gives another rotation.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(Mathf, RoundToIntRoundsHalvesToEven) {
    // Ties go to the even neighbour, so 2.5 and 1.5 both give 2 while 3.5 gives 4. The last three
    // rows are not ties and go to the nearest integer.
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2},
                                           {2.4f, 2}, {2.6f, 3}, {-0.6f, -1}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Mathf, SmoothDampCoversAboutSixtyPercentInOneSmoothTimeAndNeverOvershoots) {
    Vector3 pos, vel;
    const Vector3 goal(1, 0, 0);
    float dt = 1.0f / 60.0f;
    // Six steps of 1/60 s add up to 0.1 s, exactly one smoothing time. A critically damped spring
    // of rate 2/0.1 would have covered 1 - 3e^-2, about 0.594. The velocity in vel must carry over
    // from call to call.
    for (int i = 0; i < 6; ++i) pos = Vector3::SmoothDamp(pos, goal, vel, 0.1f, Mathf::Infinity, dt);
    EXPECT_NEAR(pos.x, 0.6f, 0.05f);
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::SmoothDamp(pos, goal, vel, 0.1f, Mathf::Infinity, dt);
        // No tolerance here: even a rounding error past the goal fails, and ASSERT ends the test
        // at the first such step.
        ASSERT_LE(pos.x, 1.0f);
    }
    EXPECT_NEAR(pos.x, 1.0f, 1e-4f);
    // a large step with a strong velocity toward the goal cannot overshoot:
    // it lands on the goal and stops
    Vector3 p2, v2(500, 0, 0);
    // At 500 units per second a step of 0.1 s would travel 50 units, while the goal is only 1
    // away.
    p2 = Vector3::SmoothDamp(p2, goal, v2, 0.1f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(Near(p2, goal));
    EXPECT_TRUE(Near(v2, Vector3::zero()));
    // a near-zero smoothing time is clamped, not divided by
    Vector3 p3, v3;
    p3 = Vector3::SmoothDamp(p3, goal, v3, 0.0f, Mathf::Infinity, dt);
    EXPECT_NEAR(p3.x, 1.0f, 1e-4f);
    // the scalar form follows the same curve
    Vector3 vp, vv;
    float f = 0, fv = 0;
    // Each form keeps its own velocity, fv and vv, so neither run disturbs the other.
    for (int i = 0; i < 6; ++i) {
        f = Mathf::SmoothDamp(f, 1.0f, fv, 0.1f, Mathf::Infinity, dt);
        vp = Vector3::SmoothDamp(vp, goal, vv, 0.1f, Mathf::Infinity, dt);
    }
    EXPECT_NEAR(f, vp.x, 1e-5f);
}

TEST(Mathf, ScalarHelpers) {
    // With length 2 the value climbs to 2 and returns, repeating every 4: 3 is on the way down at
    // 1, and 5 is 1 into the next climb.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    // The plain difference is 10 - 350 = -340; the short way round adds 360 and gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

// Sums of money, scores and counters stop at the ends of the int range, on
// the side the true result lies (no wrap to the other end).
TEST(Mathf, SaturatedSumsStopAtTheEndsOfTheRange) {
    // 2147483648 does not fit an int, so the minimum is reached by subtraction.
    constexpr int kMax = 2147483647, kMin = -kMax - 1;
    struct Case {
        int a, b, sum, difference, product;
    };
    // Columns are a, b, sum, a - b and product. For -2 and kMax the difference is one below kMin
    // and stops there. For -1 and kMin it is exactly kMax with no clamping, which catches code
    // that negates b first, since -kMin overflows.
    const Case cases[] = {
        {kMax, 1, kMax, kMax - 1, kMax},   {kMax, kMax, kMax, 0, kMax},      {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},   {-2, kMax, kMax - 2, kMin, kMin}, {5, -7, -2, 12, -35},
        {kMin, kMin, kMin, 0, kMax},       {0, kMin, kMin, kMax, 0},         {-1, kMin, kMin, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(Mathf::AddSaturated(c.a, c.b), c.sum);
        EXPECT_EQ(Mathf::SubtractSaturated(c.a, c.b), c.difference);
        EXPECT_EQ(Mathf::MultiplySaturated(c.a, c.b), c.product);
    }
}

TEST(Vector3Ops, ApproximateEqualityAndNormalizedZeroBelowThreshold) {
    EXPECT_TRUE(Vector3(1, 0, 0) == Vector3(1 + 5e-6f, 0, 0));
    EXPECT_FALSE(Vector3(1, 0, 0) == Vector3(1 + 1e-4f, 0, 0));
    // The input is short enough to count as zero, and the eps of 0 requires an exact zero vector
    // instead of a unit one.
    EXPECT_TRUE(Near(Vector3(5e-6f, 0, 0).normalized(), Vector3::zero(), 0));
    EXPECT_TRUE(Near(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
}

TEST(Vector3Ops, AngleReflectSlerpMoveTowards) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    // A zero vector has no direction, and the agreed answer is 0, not NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}));
    // Length and direction blend separately: halfway between lengths 1 and 2 is 1.5, and half of
    // the 90 degree turn is 45.
    Vector3 mid = Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 0}), 45.0f, 1e-3f);
    // opposite directions still turn through a perpendicular, keeping length
    Vector3 half = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(half.x, 0.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 4), {1, 0, 0}));
}

TEST(QuaternionOps, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(a, b, 30);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
    // A limit of 120 exceeds the 90 degrees left, so the result is the target itself.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 120) == b);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking straight up leaves the roll open, so only the forward axis is checked.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(AnimationCurveEval, HermiteSegmentsAndClampedEnds) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 4.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // The curve starts slower than a straight line, which would give 0.1 here.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // An infinite outgoing tangent makes a step: the value 1 holds until the key at time 1 instead
    // of blending towards 3.
    AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 3)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
}

TEST(GradientEval, ColourAndAlphaInterpolateSeparately) {
    // Colour keys span 0 to 1 but alpha keys end at 0.5. At 0.5 the colour is therefore half
    // blended while alpha is already 0, and at 0.25 alpha is halfway, 0.5.
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
    EXPECT_TRUE(Gradient().Evaluate(0.3f) == Color::white());
}

TEST(RandomGen, SeededRangesKeepTheirBounds) {
    Random::InitState(7);
    int first = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), first) << "same seed, same sequence";
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The int range leaves out its upper end, so only 3, 4 and 5 may appear; the float range
        // below may include it. The two flags show that both end values really occur.
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 5;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty or reversed range returns the first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
}

}  // namespace
