#pragma once
#include "engine/physics/Collider.h"

/// A box of size (local units) around center.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.center = center;
        s.size = size;
        return s;
    }
};
