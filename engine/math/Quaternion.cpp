/*
 * Builds unit quaternions from axis-angle, Euler, look and from-to input, and measures and blends
 * them. Builders that take directions or an axis normalise them first and give identity for a zero
 * one. Euler and eulerAngles must keep the same order, R = Ry * Rx * Rz. RotateTowards runs
 * through Angle, then Slerp.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {

// Each branch divides by a component that is well away from zero, since a small divisor would
// magnify rounding. The columns must be orthonormal and right-handed. A half turn about y has
// diagonal (-1, 1, -1): the third branch gives s = 4 and y = 1.
Quaternion FromMatrixColumns(Vector3 c0, Vector3 c1, Vector3 c2) {
    // Columns are the rotated x, y and z axes; m[row][col].
    float m00 = c0.x, m01 = c1.x, m02 = c2.x;
    float m10 = c0.y, m11 = c1.y, m12 = c2.y;
    float m20 = c0.z, m21 = c1.z, m22 = c2.z;
    Quaternion q;
    float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360,
// which the last test turns into 0.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Past about 89.7 degrees of pitch the entries used here shrink toward zero, so yaw and roll
    // would come from rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    Vector3 u(x, y, z);
    // Holds for unit quaternions only; any other length distorts the result.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // forward parallel to up: pick any perpendicular right axis
        Vector3 alt = std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right();
        r = Vector3::Cross(alt, f);
        // Cross(+z, +y) is -x but Cross(+z, -y) is +x; the flip gives right = +x both straight up
        // and straight down.
        if (f.y > 0.0f) r = -r;
    }
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromMatrixColumns(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite directions c and 1 + d both vanish, so this builds a half turn about a
    // perpendicular axis instead.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // With h half the angle, |c| = 2 sin(h) cos(h) and 1 + d = 2 cos(h)^2, so normalising leaves
    // sin(h) and cos(h) without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(Normalize(a), Normalize(b)));
    // Rotations closer than about 0.16 degrees count as equal, which makes RotateTowards land on
    // its target.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

// Needs unit inputs. Ends under about 3.6 degrees apart leave sinTheta at 0, so Slerp must test
// nearlyEqual before it divides.
Quaternion::SlerpSpan Quaternion::SlerpSpan::Of(Quaternion a, Quaternion b) {
    SlerpSpan span;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    span.b = b;
    span.nearlyEqual = d > 0.9995f;
    if (span.nearlyEqual) return span;
    span.theta = std::acos(d);
    span.sinTheta = std::sin(span.theta);
    return span;
}

// a must be the one given to Of, since span.b carries the sign chosen against it.
Quaternion Quaternion::Slerp(Quaternion a, const SlerpSpan& span, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion b = span.b;
    if (span.nearlyEqual) return Lerp(a, b, t);
    const float theta = span.theta, s = span.sinTheta;
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return Slerp(a, SlerpSpan::Of(a, b), t); }

// Ends 90 degrees apart with a step of 30 give t = 1/3. The zero test guards the division; a
// negative step clamps to t = 0.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}
