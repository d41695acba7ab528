#pragma once
#include <vector>

#include "engine/core/Assert.h"
#include "engine/math/Vector3.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    /// World position of the contact.
    Vector3 point;
    /// Unit surface normal of the other collider at the point, pointing
    /// from it toward this one (for a ball landing on the floor: up).
    Vector3 normal;
    /// Signed distance of the surfaces (negative: penetration).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter receives. Built for the one call; do not keep it
/// (its pointers are valid during the call only).
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or null for static geometry.
    Rigidbody* rigidbody = nullptr;
    /// The other rigid body's object, else the other collider's object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other body minus this one's, just before the step
    /// that brought them together (world units per second).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        FW_ASSERT(index >= 0 && index < contactCount(), "contact index out of range");
        return contacts[static_cast<size_t>(index)];
    }
};
