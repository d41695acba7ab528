#pragma once
#include "engine/math/Vector3.h"

/// A rotation. Euler angles are degrees applied Z, then X, then Y; a positive
/// yaw (about +y) turns +z toward +x.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation of z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Euler angles in degrees, each in 0..360.
    Vector3 eulerAngles() const;
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation whose forward (+z) is forward and whose up is as close to up
    /// as possible. A zero forward gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// What Slerp works out from its two ends alone (b on a's side, the
    /// angle between them and its sine), for sampling many t between one
    /// pair: Slerp(a, SlerpSpan::Of(a, b), t) is Slerp(a, b, t) to the bit.
    struct SlerpSpan;
    static Quaternion Slerp(Quaternion a, const SlerpSpan& span, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns from toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    /// Same rotation (q and -q are equal), within float tolerance.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f || Dot(*this, o) < -1.0f + 1e-6f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

struct Quaternion::SlerpSpan {
    Quaternion b;
    float theta = 0.0f;
    float sinTheta = 0.0f;
    bool nearlyEqual = false;  // close ends: a normalised lerp
    static SlerpSpan Of(Quaternion a, Quaternion b);
};
