#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class PhysicsWorld;
class Rigidbody;
struct JointProxy;
struct PhysicsWorldImpl;

/// A ball joint with a cone limit for ragdoll limbs: ties the Rigidbody of
/// its own object to connectedBody (or to the world when empty) at anchor.
/// The limb may twist about axis within the twist limit and swing away
/// from it within the swing limits. The pose at the moment the joint is
/// made is its rest pose. Changes to the fields take effect when the joint
/// is enabled again.
class CharacterJoint : public Behaviour {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    /// Joint point in the object's local space.
    Vector3 anchor;
    /// Twist axis in the object's local space.
    Vector3 axis = Vector3::right();
    /// Axis of swing1 in the object's local space.
    Vector3 swingAxis = Vector3::up();
    /// Degrees. Bullet's twist limit is symmetric: the larger magnitude of
    /// the two is used on both sides.
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    /// Degrees of swing about swingAxis and about the third axis.
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    /// Lets the two bodies collide with each other.
    bool enableCollision = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<JointProxy> _proxy;
};
