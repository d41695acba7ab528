/*
 * Builds and applies affine transforms, leaving products and inverses to glm. Both sides store
 * columns one after another, so converting is a plain copy of 16 floats without a transpose.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

}  // namespace

// Expects a unit quaternion; another length distorts the rotation part. For 90 degrees about z, z
// = w = 0.7071, so at(1, 0) is 2 * 0.5 = 1 and the x axis turns onto y.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    // rotation columns scaled by s
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = (2 * (xy + wz)) * s.x;
    r.at(2, 0) = (2 * (xz - wy)) * s.x;
    r.at(0, 1) = (2 * (xy - wz)) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = (2 * (yz + wx)) * s.y;
    r.at(0, 2) = (2 * (xz + wy)) * s.z;
    r.at(1, 2) = (2 * (yz - wx)) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    r.at(3, 0) = r.at(3, 1) = r.at(3, 2) = 0.0f;
    r.at(3, 3) = 1.0f;
    return r;
}

// The right operand acts first: (A * B) applied to a point is A applied to B's result.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

// Needs a non-zero determinant; a TRS with a zero scale on one axis has no inverse.
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

// Ignores the bottom row and does no perspective divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}
