#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// Column-major 4x4 matrix (m[column * 4 + row]), the layout GL expects.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 identity() { return {}; }
    /// Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Matrix4x4 inverse() const;

    Vector3 MultiplyPoint(Vector3 p) const;      // with w = 1 (affine)
    Vector3 MultiplyVector(Vector3 v) const;     // with w = 0
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};
