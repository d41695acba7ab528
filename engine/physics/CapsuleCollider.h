#pragma once
#include "engine/physics/Collider.h"

/// A capsule around center along one local axis. height is the full length
/// including both caps (never less than 2 × radius).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    /// Axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};
