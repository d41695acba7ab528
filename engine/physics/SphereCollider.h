#pragma once
#include "engine/physics/Collider.h"

/// A sphere around center; the radius scales with the largest axis of the
/// object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
};
