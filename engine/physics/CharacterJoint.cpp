/*
 * Adds the joint to its scene's PhysicsWorld when enabled and removes it when disabled or
 * destroyed; a joint that already has a _world is not registered again.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (_world) _world->Unregister(this);
}

void CharacterJoint::OnEnable() {
    if (_world) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()->scene())) w->Register(this);
}

void CharacterJoint::OnDisable() {
    if (_world) _world->Unregister(this);
}
