#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Registration of components and the step: sync in, Bullet, write back,
// contacts (PhysicsContacts.cpp). Building the Bullet side: PhysicsBuild.cpp.

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<const PhysicsTag*>(o0->getUserPointer());
    auto* t1 = static_cast<const PhysicsTag*>(o1->getUserPointer());
    if (!t0 || !t1) return true;
    if (!t0->collides || !t1->collides) return false;
    if (!t0->body && !t1->body) return false;  // static against static
    if (t0->body == t1->body) return false;    // parts of one body
    bool dyn0 = t0->body && !t0->body->kinematic, dyn1 = t1->body && !t1->body->kinematic;
    if (!t0->trigger && !t1->trigger && !dyn0 && !dyn1) return false;  // nothing would react
    if (!physics_detail::LayersCollide(t0->layer, t1->layer)) return false;
    return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
}

PhysicsWorldImpl::PhysicsWorldImpl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static geometry keeps its box until we move it (updateSingleAabb).
    world.setForceUpdateAllAabbs(false);
    gravity = Physics::gravity;
    world.setGravity(ToBt(gravity));
    matrixVersion = physics_detail::g_layerMatrixVersion;
}

PhysicsWorldImpl::~PhysicsWorldImpl() = default;

PhysicsWorldImpl* PhysicsWorldImpl::Of(PhysicsWorld* w) { return w->_impl.get(); }

// ------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only in odd teardown orders; cut them
    // loose cleanly.
    auto& im = *_impl;
    for (CharacterJoint* j : std::vector<CharacterJoint*>(im.joints)) Unregister(j);
    for (Collider* c : std::vector<Collider*>(im.colliders)) Unregister(c);
    for (Rigidbody* rb : std::vector<Rigidbody*>(im.bodies)) Unregister(rb);
}

PhysicsWorld* PhysicsWorld::Of(Scene* scene, bool create) {
    if (!scene || !scene->IsLive()) return nullptr;
    if (auto* w = scene->GetSystem<PhysicsWorld>()) return w;
    if (!create) return nullptr;
    return scene->AddSystem(std::make_unique<PhysicsWorld>());
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->bodies.size()); }
int PhysicsWorld::PairCount() const { return _impl->touchingCount; }

void PhysicsWorld::Register(Collider* c) {
    auto& im = *_impl;
    c->_world = this;
    c->_proxy = std::make_unique<ColliderProxy>();
    ColliderProxy* p = c->_proxy.get();
    p->owner = c;
    p->serial = im.nextSerial++;
    p->listIndex = im.colliders.size();
    im.colliders.push_back(c);
    im.pending = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& im = *_impl;
    ColliderProxy* p = c->_proxy.get();
    if (p) {
        im.DetachCollider(p);
        size_t i = p->listIndex;
        if (i < im.colliders.size() && im.colliders[i] == c) {
            im.colliders[i] = im.colliders.back();
            im.colliders[i]->_proxy->listIndex = i;
            im.colliders.pop_back();
        }
    }
    c->_proxy.reset();
    c->_world = nullptr;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    auto& im = *_impl;
    rb->_world = this;
    rb->_proxy = std::make_unique<BodyProxy>();
    BodyProxy* b = rb->_proxy.get();
    b->owner = rb;
    b->isBody = true;
    for (const Transform* t = rb->transform()->parent(); t; t = t->parent()) ++b->depth;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->emptyShape, btVector3(1, 1, 1));
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserPointer(static_cast<PhysicsTag*>(b));
    b->body = b;
    b->velocity = Vector3();
    b->angularVelocity = Vector3();
    // Pushes given while the body was out of the world are gone.
    rb->_pendingForce = rb->_pendingTorque = rb->_pendingImpulse = Vector3();
    rb->_pendingAngularImpulse = rb->_pendingVelocityChange = rb->_pendingAngularVelocityChange = Vector3();
    rb->_hasMovePosition = rb->_hasMoveRotation = false;
    auto at = std::upper_bound(im.bodies.begin(), im.bodies.end(), b->depth,
                               [](int d, Rigidbody* o) { return d < o->_proxy->depth; });
    im.bodies.insert(at, rb);
    im.MarkSubtreeColliders(rb->gameObject());
    for (CharacterJoint* j : im.joints) j->_proxy->dirty = true;
    im.pending = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto& im = *_impl;
    BodyProxy* b = rb->_proxy.get();
    if (b) {
        for (JointProxy* j : std::vector<JointProxy*>(b->joints)) {
            im.ReleaseJoint(j);
            j->dirty = true;
        }
        im.SuspendBody(b);
        // Its colliders fall to the next body up, or become static.
        for (ColliderProxy* p : b->solids) {
            p->body = nullptr;
            p->dirty = true;
        }
        for (ColliderProxy* p : b->triggers) {
            if (p->objectInWorld) im.world.removeCollisionObject(p->object.get());
            p->objectInWorld = false;
            p->body = nullptr;
            p->dirty = true;
        }
        b->solids.clear();
        b->triggers.clear();
        auto it = std::find(im.bodies.begin(), im.bodies.end(), rb);
        if (it != im.bodies.end()) im.bodies.erase(it);
        im.MarkSubtreeColliders(rb->gameObject());
        im.pending = true;
    }
    rb->_proxy.reset();
    rb->_world = nullptr;
}

void PhysicsWorld::Register(CharacterJoint* j) {
    auto& im = *_impl;
    j->_world = this;
    j->_proxy = std::make_unique<JointProxy>();
    j->_proxy->owner = j;
    im.joints.push_back(j);
    im.pending = true;
}

void PhysicsWorld::Unregister(CharacterJoint* j) {
    auto& im = *_impl;
    if (j->_proxy) im.ReleaseJoint(j->_proxy.get());
    auto it = std::find(im.joints.begin(), im.joints.end(), j);
    if (it != im.joints.end()) im.joints.erase(it);
    j->_proxy.reset();
    j->_world = nullptr;
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncIn();
    _impl->aabbsStale = true;
}

void PhysicsWorld::FixedStep(float dt) {
    auto& im = *_impl;
    im.dt = dt;
    im.SyncIn();
    im.world.stepSimulation(dt, 0, dt);
    im.WriteBack();
    im.aabbsStale = true;
    im.CollectPairs();
    im.Dispatch();
}

// ------------------------------------------------------------- each step

void PhysicsWorldImpl::SyncIn() {
    if (!SameBits(gravity, Physics::gravity)) {
        world.setGravity(ToBt(Physics::gravity));
        for (Rigidbody* rb : bodies) {
            BodyProxy* b = rb->_proxy.get();
            b->useGravity = !rb->useGravity;  // forces the gravity branch
            ApplyBodySettings(b);
        }
        gravity = Physics::gravity;
    }
    if (matrixVersion != physics_detail::g_layerMatrixVersion) {
        matrixVersion = physics_detail::g_layerMatrixVersion;
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            world.refreshBroadphaseProxy(objects[i]);
            if (!objects[i]->isStaticOrKinematicObject()) objects[i]->activate(true);
        }
    }

    // Colliders: changed fields, layers, Transforms moved by code.
    for (Collider* c : colliders) {
        ColliderProxy* p = c->_proxy.get();
        if (p->dirty) continue;
        if (c->isTrigger != p->appliedTrigger || c->shape() != p->applied) {
            p->dirty = true;
            pending = true;
            continue;
        }
        int layer = c->gameObject()->layer;
        if (layer != p->layer) {
            p->layer = layer;
            if (p->objectInWorld) {
                WakeTouching(p->object.get());
                world.refreshBroadphaseProxy(p->object.get());
            }
        }
        Transform* t = c->transform();
        if (t->changeVersion() == p->version) continue;
        if (!SameBits(t->lossyScale(), p->appliedScale)) {
            p->dirty = true;
            pending = true;
            continue;
        }
        BodyProxy* b = p->body;
        if (b && b->owner->transform() == t) {
            p->version = t->changeVersion();  // the body follows its own Transform below
            continue;
        }
        btTransform frame = ColliderFrame(c);
        p->version = t->changeVersion();
        if (!Finite(frame)) {
            Debug::Log(Format("Physics: '{0}' moved to no finite position; its collider stays where it was", c->name()));
            continue;
        }
        if (p->object) {
            p->object->setWorldTransform(frame);
            if (b) {
                p->local = BodyFrame(b).inverse() * frame;
            } else {
                // Moved by code: it may now touch resting bodies, so it takes
                // part in every step from here on.
                p->object->setInterpolationWorldTransform(frame);
                p->object->forceActivationState(ACTIVE_TAG);
                world.updateSingleAabb(p->object.get());
                WakeTouching(p->object.get());
            }
        } else if (b && !SameFrame(BodyFrame(b).inverse() * frame, p->local)) {
            // A part moved against its body: the body's shape changes.
            SuspendBody(b);
        }
    }
    Flush();

    // Bodies: settings, Transforms moved by code, moves, velocities, forces.
    for (Rigidbody* rb : bodies) {
        BodyProxy* b = rb->_proxy.get();
        if (!b->inWorld) continue;
        if (rb->isKinematic != b->appliedKinematic || rb->mass != b->mass) {
            RebuildBody(b);
        } else {
            ApplyBodySettings(b);
        }
        btRigidBody* body = b->rigid.get();
        int layer = rb->gameObject()->layer;
        if (layer != b->layer) {
            b->layer = layer;
            if (b->inBullet) {
                WakeTouching(body);
                world.refreshBroadphaseProxy(body);
                if (!b->kinematic) body->activate(true);
            }
        }
        Transform* t = rb->transform();
        if (t->changeVersion() != b->version) {
            // Moved by code: a teleport (kinematic bodies too; MovePosition sweeps).
            btTransform frame = BodyFrame(b);
            b->version = t->changeVersion();
            if (Finite(frame)) {
                body->setWorldTransform(frame);
                body->setInterpolationWorldTransform(frame);
                if (!b->kinematic) body->activate(true);
                FollowTriggers(b);
            } else {
                Debug::Log(Format("Physics: '{0}' moved to no finite position; its body stays where it was", rb->name()));
            }
        }
        if (rb->_hasMovePosition || rb->_hasMoveRotation) {
            btTransform frame = body->getWorldTransform();
            btQuaternion rot = rb->_hasMoveRotation ? ToBt(rb->_moveRotation.normalized()) : frame.getRotation();
            btVector3 objPos = rb->_hasMovePosition
                                   ? ToBt(rb->_movePosition)
                                   : frame.getOrigin() - btMatrix3x3(frame.getRotation()) * ToBt(b->comOffset);
            btTransform target(rot, objPos + btMatrix3x3(rot) * ToBt(b->comOffset));
            if (!Finite(target)) {
                Debug::Log(Format("Physics: MovePosition/MoveRotation of '{0}' without a finite target is ignored",
                                  rb->name()));
                target = frame;
            }
            body->setWorldTransform(target);
            if (!b->kinematic) {
                body->setInterpolationWorldTransform(target);
                body->activate(true);
            }
            b->writeBackMove = true;
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
            FollowTriggers(b);
        }
        if (rb->_sleepRequest > 0 && !b->kinematic) body->activate(true);
        if (!b->kinematic) {
            bool wake = false;
            if (!SameBits(rb->velocity, b->velocity)) {
                body->setLinearVelocity(ToBt(rb->velocity));
                b->velocity = rb->velocity;
                wake = true;
            }
            if (!SameBits(rb->angularVelocity, b->angularVelocity)) {
                body->setAngularVelocity(ToBt(rb->angularVelocity));
                b->angularVelocity = rb->angularVelocity;
                wake = true;
            }
            const Vector3 zero;
            if (!SameBits(rb->_pendingForce, zero)) body->applyCentralForce(ToBt(rb->_pendingForce)), wake = true;
            if (!SameBits(rb->_pendingTorque, zero)) body->applyTorque(ToBt(rb->_pendingTorque)), wake = true;
            if (!SameBits(rb->_pendingImpulse, zero)) body->applyCentralImpulse(ToBt(rb->_pendingImpulse)), wake = true;
            if (!SameBits(rb->_pendingAngularImpulse, zero))
                body->applyTorqueImpulse(ToBt(rb->_pendingAngularImpulse)), wake = true;
            if (!SameBits(rb->_pendingVelocityChange, zero)) {
                body->setLinearVelocity(body->getLinearVelocity() +
                                        ToBt(rb->_pendingVelocityChange) * body->getLinearFactor());
                wake = true;
            }
            if (!SameBits(rb->_pendingAngularVelocityChange, zero)) {
                body->setAngularVelocity(body->getAngularVelocity() +
                                         ToBt(rb->_pendingAngularVelocityChange) * body->getAngularFactor());
                wake = true;
            }
            if (wake) body->activate(true);
            if (rb->_sleepRequest < 0) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->setActivationState(ISLAND_SLEEPING);
            }
            b->preStepVelocity = FromBt(body->getLinearVelocity());
        }
        rb->_sleepRequest = 0;
        rb->_pendingForce = rb->_pendingTorque = rb->_pendingImpulse = Vector3();
        rb->_pendingAngularImpulse = rb->_pendingVelocityChange = rb->_pendingAngularVelocityChange = Vector3();
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        BodyProxy* b = rb->_proxy.get();
        if (!b->inWorld) continue;
        btRigidBody* body = b->rigid.get();
        if (b->kinematic) {
            b->preStepVelocity = FromBt(body->getLinearVelocity());
            if (!b->writeBackMove) continue;
        } else if (!body->isActive() && !b->writeBackMove) {
            // Asleep: nothing moved; Bullet zeroed the velocities.
            if (!SameBits(b->velocity, Vector3()) || !SameBits(b->angularVelocity, Vector3()))
                rb->velocity = b->velocity = rb->angularVelocity = b->angularVelocity = Vector3();
            continue;
        }
        b->writeBackMove = false;
        const btTransform& frame = body->getWorldTransform();
        btQuaternion rot = frame.getRotation();
        btVector3 objPos = frame.getOrigin() - btMatrix3x3(rot) * ToBt(b->comOffset);
        Transform* t = rb->transform();
        t->SetPositionAndRotation(FromBt(objPos), FromBt(rot));
        t->localToWorldMatrix();
        b->version = t->changeVersion();
        if (!b->kinematic) {
            rb->velocity = b->velocity = FromBt(body->getLinearVelocity());
            rb->angularVelocity = b->angularVelocity = FromBt(body->getAngularVelocity());
        }
        // Parts on child objects moved with it; that was not code.
        for (ColliderProxy* p : b->solids) {
            Transform* pt = p->owner->transform();
            if (pt == t) continue;
            pt->localToWorldMatrix();
            p->version = pt->changeVersion();
        }
        for (ColliderProxy* p : b->triggers) {
            Transform* pt = p->owner->transform();
            pt->localToWorldMatrix();
            p->version = pt->changeVersion();
        }
        FollowTriggers(b);
    }
}

