/*
 * Records what code asks of a body and leaves the work to the physics world. Pushes add up in the
 * pending fields, while moves and sleep requests overwrite earlier ones; both raise _requested so
 * that the next sync notices them. The proxy exists just while the body is registered, and the
 * centre of mass and sleep queries read from it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(this);
}

void Rigidbody::OnEnable() {
    // Guards against a second registration, which would list the body twice.
    if (_world) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()->scene())) w->Register(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    _requested = true;
    switch (mode) {
        case ForceMode::Force: _pendingForce += force; break;
        // Uses the mass at the time of the call: mass 2 and acceleration 3 add 6 N, even if mass
        // changes before the step.
        case ForceMode::Acceleration: _pendingForce += force * mass; break;
        case ForceMode::Impulse: _pendingImpulse += force; break;
        case ForceMode::VelocityChange: _pendingVelocityChange += force; break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    _requested = true;
    switch (mode) {
        case ForceMode::Force: _pendingTorque += torque; break;
        case ForceMode::Impulse: _pendingAngularImpulse += torque; break;
        // Without the inertia at hand these treat the torque as the change
        // of angular velocity (per second for Acceleration).
        case ForceMode::Acceleration: _pendingAngularVelocityChange += torque * Time::fixedDeltaTime; break;
        case ForceMode::VelocityChange: _pendingAngularVelocityChange += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: a force (0, 10, 0) applied at offset (1, 0, 0)
    // gives a torque of (0, 0, 10).
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    float distance = Vector3::Distance(com, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // With radius 10, distance 4 and force 100, the falloff is 0.6 and the push 60. Distance is
    // measured from the real centre; the lowered one sets just the direction.
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 centre = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 dir = (com - centre).normalized();
    // A body sitting exactly on the lowered centre has no direction to be pushed in, so it goes
    // up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::centerOfMass() const {
    if (_customCenterOfMass) return _centerOfMass;
    // Collider changes may still be waiting, so this getter can trigger a rebuild to bring
    // comOffset up to date.
    if (_proxy && _proxy->dirty && _world) PhysicsWorldImpl::Of(_world)->Flush();
    return _proxy ? _proxy->comOffset : Vector3();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    _customCenterOfMass = true;
    _centerOfMass = local;
    if (_proxy) {
        _proxy->dirty = true;
        // _world needs no check, because registration sets and clears it together with the proxy.
        PhysicsWorldImpl::Of(_world)->pending = true;
    }
}

void Rigidbody::ResetCenterOfMass() {
    _customCenterOfMass = false;
    if (_proxy) {
        _proxy->dirty = true;
        PhysicsWorldImpl::Of(_world)->pending = true;
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform* t = transform();
    // The object's scale is left out, since the offset is already in world units.
    return t->position() + t->rotation() * centerOfMass();
}

void Rigidbody::MovePosition(Vector3 position) {
    _requested = true;
    _hasMovePosition = true;
    _movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _requested = true;
    _hasMoveRotation = true;
    _moveRotation = rotation;
}

void Rigidbody::Sleep() {
    _requested = true;
    // Shares one field with WakeUp, so the later call before a step wins.
    _sleepRequest = -1;
}

void Rigidbody::WakeUp() {
    _requested = true;
    _sleepRequest = 1;
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and those not yet built count as awake.
    if (!_proxy || !_proxy->inWorld || _proxy->kinematic) return false;
    return _proxy->rigid->getActivationState() == ISLAND_SLEEPING;
}
