#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;
struct PhysicsWorldImpl;

/// Shape of a collider in its object's local space, before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size = Vector3::one();
    float radius = 0.5f;
    float height = 2.0f;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    bool operator==(const ColliderShape& o) const {
        return kind == o.kind && center.x == o.center.x && center.y == o.center.y && center.z == o.center.z &&
               size.x == o.size.x && size.y == o.size.y && size.z == o.size.z && radius == o.radius &&
               height == o.height && direction == o.direction;
    }
    bool operator!=(const ColliderShape& o) const { return !(*this == o); }
};

/// Base of the physics shapes. A collider belongs to the nearest enabled
/// Rigidbody on its object or above it; without one it is static geometry
/// (it may still be moved by code). All fields may change at run time; the
/// physics world picks the change up before its next step. The shape
/// scales with the object's lossy scale. The solid colliders of one body
/// collide by the layer of the body's object; queries and triggers use each
/// collider's own object's layer.
///
/// Physics callbacks: OnTriggerEnter/OnTriggerExit (either collider a
/// trigger, at least one with a rigid body) and OnCollisionEnter (both
/// solid, at least one body dynamic) are collected after each physics step
/// and delivered to every behaviour of both colliders' objects (and of the
/// rigid body's object when the collider sits on a child), disabled ones
/// included. A collider that is disabled, deactivated or destroyed gets no
/// further callbacks, and no OnTriggerExit for the triggers it was in; when
/// it comes back inside a trigger it enters again.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Overlaps instead of colliding.
    bool isTrigger = false;
    /// Centre in the object's local space.
    Vector3 center;

    /// The body this collider moves with, or null (static geometry). Valid
    /// while the collider is enabled in a live scene.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape as of the last physics sync; empty
    /// (zero size at the object's position) while the collider is off.
    Bounds bounds() const;
    /// Point of the shape closest to point (point itself when inside), in
    /// world space, as of the last physics sync.
    Vector3 ClosestPoint(Vector3 point) const;

    /// The unscaled local shape (type, centre, sizes).
    virtual ColliderShape shape() const = 0;
    /// Order of creation; queries return colliders in this order.
    uint64_t creationOrder() const { return _creationOrder; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<ColliderProxy> _proxy;
    uint64_t _creationOrder = 0;
};
