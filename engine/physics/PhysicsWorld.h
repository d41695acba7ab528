#pragma once
#include <memory>

#include "engine/scene/Scene.h"

class Collider;
class Rigidbody;
class CharacterJoint;
struct PhysicsWorldImpl;

/// The physics of one live scene (a SceneSystem over Bullet). Made on
/// first use by the colliders, bodies and queries of the scene. Each fixed
/// step: Transforms changed by code are pushed in, the world steps, dynamic
/// bodies write their placement back, contacts are compared with the last
/// step's and the enter/exit callbacks are delivered.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The scene's world; made when create is set and the scene is live.
    static PhysicsWorld* Of(Scene* scene, bool create = true);

    void FixedStep(float dt) override;
    /// Pushes Transforms changed by code and pending component changes in.
    void SyncTransforms();

    /// Numbers for tests and benchmarks.
    int ColliderCount() const;
    int BodyCount() const;
    /// Touching pairs after the last step.
    int PairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;
    friend struct Physics;
    friend struct PhysicsWorldImpl;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(CharacterJoint* j);
    void Unregister(CharacterJoint* j);

    std::unique_ptr<PhysicsWorldImpl> _impl;
};
