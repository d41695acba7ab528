/*
 * Keeps the scene's list of colliders, bodies and joints, and runs the fixed step over them.
 * Registering a component gives it a proxy and raises a pending flag, while its Bullet shape or
 * constraint is left for a later sync. Unregistering takes the component out of Bullet first, then
 * out of the lists. Collider and body proxies go back to a spare pool; joint proxies are freed.
 * The broadphase filter reads the tags that proxies carry, so pairs are turned down before any
 * contact is computed.
 */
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

// Registration of components and the step: sync in and write back
// (PhysicsSync.cpp), Bullet, contacts (PhysicsContacts.cpp). Building the
// Bullet side: PhysicsBuild.cpp.

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // An object without a tag is accepted against everything, because the later tests need both
    // tags.
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<const PhysicsTag*>(o0->getUserPointer());
    auto* t1 = static_cast<const PhysicsTag*>(o1->getUserPointer());
    if (!t0 || !t1) return true;
    if (!t0->collides || !t1->collides) return false;
    if (!t0->body && !t1->body) return false;  // static against static
    // a trigger's pair only tells; here nobody on either side would hear it
    if ((t0->trigger || t1->trigger) && !t0->hears && !t1->hears) return false;
    // Two null bodies were turned away above, so equal pointers here mean one real body.
    if (t0->body == t1->body) return false;    // parts of one body
    bool dyn0 = t0->body && !t0->body->kinematic, dyn1 = t1->body && !t1->body->kinematic;
    // Trigger pairs skip this test: a kinematic body still meets a trigger, while a kinematic
    // solid against a static one is dropped.
    if (!t0->trigger && !t1->trigger && !dyn0 && !dyn1) return false;  // nothing would react
    if (!physics_detail::LayersCollide(t0->layer, t1->layer)) return false;
    // Asked from both sides, since each object answers from its own ignore settings.
    return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
}

PhysicsWorldImpl::PhysicsWorldImpl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static geometry keeps its box until we move it (updateSingleAabb).
    world.setForceUpdateAllAabbs(false);
    // The filter reads the layer matrix live, so just its version number is remembered here.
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
    // Each loop walks a copy, because Unregister erases from the list itself. Joints go first,
    // while the bodies their constraints refer to still exist.
    for (CharacterJoint* j : std::vector<CharacterJoint*>(im.joints)) Unregister(j);
    for (Collider* c : std::vector<Collider*>(im.colliders)) Unregister(c);
    for (Rigidbody* rb : std::vector<Rigidbody*>(im.bodies)) Unregister(rb);
}

// Returns null for a null scene or one that is not live, even with create set.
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
    if (im.spareColliderProxies.empty()) {
        c->_proxy = std::make_unique<ColliderProxy>();
    } else {
        c->_proxy = std::move(im.spareColliderProxies.back());
        im.spareColliderProxies.pop_back();
        c->_proxy->Renew();
    }
    ColliderProxy* p = c->_proxy.get();
    p->owner = c;
    p->transform = c->transform();
    // Serials are not reused: a collider given 1, switched off and registered again after another
    // took 2, gets 3, so pairs recorded under 1 no longer match it.
    p->serial = im.nextSerial++;
    p->listIndex = im.colliders.size();
    im.colliders.push_back(c);
    im.pending = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& im = *_impl;
    ColliderProxy* p = c->_proxy.get();
    if (p) {
        // Detaching must come before the proxy enters the spare pool, where the next registration
        // may take it.
        im.DetachCollider(p);
        size_t i = p->listIndex;
        if (i < im.colliders.size() && im.colliders[i] == c) {
            // The last entry fills the gap, so removal needs no search but list order is not kept:
            // removing B from A, B, C, D leaves A, D, C, with D's listIndex now 1. Removing the
            // last entry just assigns it to itself before the pop.
            im.colliders[i] = im.colliders.back();
            im.colliders[i]->_proxy->listIndex = i;
            im.colliders.pop_back();
        }
    }
    if (p) im.spareColliderProxies.push_back(std::move(c->_proxy));
    c->_world = nullptr;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    auto& im = *_impl;
    rb->_world = this;
    if (im.spareBodyProxies.empty()) {
        rb->_proxy = std::make_unique<BodyProxy>();
    } else {
        rb->_proxy = std::move(im.spareBodyProxies.back());
        im.spareBodyProxies.pop_back();
    }
    BodyProxy* b = rb->_proxy.get();
    // A placeholder of mass 1 on the empty shape; the real shape depends on colliders not yet
    // gathered.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->emptyShape, btVector3(1, 1, 1));
    b->Renew(info);
    b->owner = rb;
    b->transform = rb->transform();
    b->isBody = true;
    // Counts ancestors: a root object has depth 0, its grandchild 2.
    for (const Transform* t = rb->transform()->parent(); t; t = t->parent()) ++b->depth;
    b->velocity = Vector3();
    b->angularVelocity = Vector3();
    // Pushes given while the body was out of the world are gone.
    rb->_pendingForce = rb->_pendingTorque = rb->_pendingImpulse = Vector3();
    rb->_pendingAngularImpulse = rb->_pendingVelocityChange = rb->_pendingAngularVelocityChange = Vector3();
    rb->_hasMovePosition = rb->_hasMoveRotation = false;
    rb->_requested = rb->_sleepRequest != 0;  // a sleep request is kept
    // Keeps bodies sorted by depth, with newcomers after their equals: depth 1 into 0, 0, 1, 2
    // lands at index 3. Listed bodies must therefore have a proxy.
    auto at = std::upper_bound(im.bodies.begin(), im.bodies.end(), b->depth,
                               [](int d, Rigidbody* o) { return d < o->_proxy->depth; });
    im.bodies.insert(at, rb);
    // Colliders below this object may so far have been static or part of a body further up, so
    // their owner is looked up again.
    im.MarkSubtreeColliders(rb->gameObject());
    // Any joint may have been waiting for this body, so all are marked.
    for (CharacterJoint* j : im.joints) j->_proxy->dirty = true;
    im.pending = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto& im = *_impl;
    BodyProxy* b = rb->_proxy.get();
    if (b) {
        // A copy is walked so that ReleaseJoint may change b->joints. The joints stay registered
        // and dirty, ready to be built again if the body returns.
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
            // A trigger has its own Bullet object, unlike a solid, which lives inside the body's
            // shape, so it is removed separately.
            if (p->objectInWorld) im.world.removeCollisionObject(p->object.get());
            p->objectInWorld = false;
            p->body = nullptr;
            p->dirty = true;
        }
        b->solids.clear();
        b->triggers.clear();
        // Runs after the lists are cleared, so that firstSolid does not keep pointing at a
        // collider that has left.
        im.NoteParts(b);
        auto it = std::find(im.bodies.begin(), im.bodies.end(), rb);
        // Erasing in place preserves the depth order, which the swap used for colliders would
        // break.
        if (it != im.bodies.end()) im.bodies.erase(it);
        im.MarkSubtreeColliders(rb->gameObject());
        im.pending = true;
    }
    // Last use of the proxy: once pooled, another Rigidbody may receive it.
    if (b) im.spareBodyProxies.push_back(std::move(rb->_proxy));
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
    // The constraint is released before its proxy is destroyed, as bodies hold plain pointers to
    // joint proxies.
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
    // Set before SyncIn, so that syncing works with the length of the step about to run.
    im.dt = dt;
    im.SyncIn();
    // Zero substeps makes Bullet advance once by exactly dt, with no accumulated remainder or
    // interpolation: 0.02 gives one step of 0.02.
    im.world.stepSimulation(dt, 0, dt);
    // Transforms are written before Dispatch, so callbacks see placements from after the step.
    // Pairs are collected in full first, so handlers do not run during the scan.
    im.WriteBack();
    im.aabbsStale = true;
    im.CollectPairs();
    im.Dispatch();
}
