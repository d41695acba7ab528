/*
 * Implements the longer vector operations: turning along an arc, bounded steps, angles, projection
 * and damped following. They keep no state of their own; SmoothDamp's velocity belongs to the
 * caller, who passes the same variable back on each step to keep the motion continuous.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude();
    float lb = b.magnitude();
    // A zero vector has no direction to turn from, so the blend is straight.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la;
    Vector3 nb = b / lb;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    float d = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d);
    float len = la + (lb - la) * t;
    // sin(theta) is nearly zero here and would spoil the weights below.
    if (theta < 1e-5f) return LerpUnclamped(na, nb, t).normalized() * len;
    if (d < -0.9999f) {
        // Opposite directions: turn through any perpendicular.
        Vector3 ortho = std::fabs(na.x) < 0.9f ? Vector3::right() : Vector3::up();
        // ortho is an axis na does not lie along, so the cross product cannot vanish.
        Vector3 perp = Cross(na, ortho).normalized();
        float ang = theta * t;
        return (na * std::cos(ang) + perp * std::sin(ang)) * len;
    }
    float s = std::sin(theta);
    // At 90 degrees and t 0.5 both weights are about 0.707, which gives a unit vector halfway
    // round.
    Vector3 dir = na * (std::sin((1.0f - t) * theta) / s) + nb * (std::sin(t * theta) / s);
    return dir * len;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    // A negative maxDistanceDelta skips this snap and moves away from target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float d = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    Vector3 c = Cross(from, to);
    float sign = Dot(axis, c) < 0.0f ? -1.0f : 1.0f;
    return angle * sign;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // 6 / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    auto [omega, k] = Mathf::SmoothDampStep(smoothTime, deltaTime);
    Vector3 change = current - target;
    Vector3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = ClampMagnitude(change, maxChange);
    // A clamped change brings the goal nearer for this step; originalTarget keeps the real one for
    // the overshoot test.
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector3 result = target + (change + temp) * k;
    // Passed the goal: land on it and stop.
    if (Dot(originalTarget - current, result - originalTarget) > 0.0f) {
        result = originalTarget;
        velocity = zero();
    }
    return result;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, Time::deltaTime);
}
