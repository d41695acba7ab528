#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

class PhysicsWorld;
struct BodyProxy;
struct PhysicsWorldImpl;

/// How AddForce changes a body's motion.
enum class ForceMode {
    /// Continuous force in newtons over the next step (mass counts).
    Force = 0,
    /// Instant change of momentum (mass counts): velocity += impulse / mass.
    Impulse = 1,
    /// Instant change of velocity (mass ignored).
    VelocityChange = 2,
    /// Continuous acceleration over the next step (mass ignored).
    Acceleration = 5,
};

/// Axes a body may not move along or turn about (bit flags).
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

enum class CollisionDetectionMode {
    /// One test per step; small fast bodies may pass through thin walls.
    Discrete = 0,
    /// Swept tests against everything (for arrows and other fast bodies).
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

/// A simulated body. The colliders on its object and on children without
/// a body of their own make up its shape. Dynamic bodies move under
/// forces and write their placement back to the Transform after each
/// physics step; kinematic ones follow their Transform (or MovePosition /
/// MoveRotation) and push dynamic bodies aside. Setting the Transform of a
/// dynamic body teleports it (its velocity is kept).
///
/// Fields are read by the physics world before each step; velocity and
/// angularVelocity are written back after it.
class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms (at least 1e-7).
    float mass = 1.0f;
    /// Linear damping per second: each step velocity *= 1 / (1 + drag × dt).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// World units per second.
    Vector3 velocity;
    /// Radians per second about each world axis.
    Vector3 angularVelocity;
    bool isKinematic = false;
    bool useGravity = true;
    /// RigidbodyConstraints flags.
    int constraints = kFreezeNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point (the off-centre part turns the body).
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from an explosion: the force falls off linearly
    /// from explosionForce at the centre to zero at explosionRadius (a
    /// radius of 0 gives the full force at any distance; bodies farther than
    /// the radius are untouched). The push points from the centre lowered by
    /// upwardsModifier to the body's centre of mass, so a positive modifier
    /// lifts the body.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// Centre of mass relative to the object's position, in its rotated
    /// frame (world units). Computed from the colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    /// Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// Moves a kinematic body to the placement during the next step (it
    /// sweeps and pushes what is in the way); a dynamic body is teleported.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<BodyProxy> _proxy;
    /// Some push, move or sleep request below waits for the next step.
    bool _requested = false;

    // Waiting for the next step.
    Vector3 _pendingForce;         // N, world
    Vector3 _pendingTorque;        // N m, world
    Vector3 _pendingImpulse;       // N s, at the centre of mass
    Vector3 _pendingAngularImpulse;
    Vector3 _pendingVelocityChange;
    Vector3 _pendingAngularVelocityChange;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    bool _customCenterOfMass = false;
    Vector3 _centerOfMass;
    int _sleepRequest = 0;  // -1 sleep, +1 wake
};
