// Each step: what code changed goes in (world settings, colliders, bodies),
// and after Bullet's step the dynamic bodies write their placement back.
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// The order counts. SyncColliders rebuilds nothing itself: it marks a changed collider dirty and
// sets pending, or suspends a body whose part has moved. Flush therefore comes after it, and
// SyncBodies last, where bodies that are not in the world are skipped.
void PhysicsWorldImpl::SyncIn() {
    SyncWorldSettings();
    SyncHearing();
    SyncColliders();
    Flush();
    SyncBodies();
}

// One live joint is enough to keep a kinematic body from counting as parked in SyncBodies, since
// the joint still needs its Bullet side.
bool PhysicsWorldImpl::JointsInBullet(const BodyProxy* b) {
    for (const JointProxy* jp : b->joints)
        if (jp->inBullet) return true;
    return false;
}

bool PhysicsWorldImpl::Hears(const ColliderProxy* p) {
    // Events reach the collider's object, and the body's when it sits on a child.
    const GameObject* own = p->owner->gameObject();
    if (own->hearsTriggers()) return true;
    return p->body && p->body->owner->gameObject()->hearsTriggers();
}

// Does nothing until the global hearing version moves. The flag is only raised here: a collider
// that already hears is passed over, even if its listener has gone since.
void PhysicsWorldImpl::SyncHearing() {
    if (hearingVersion == GameObject::triggerHearingVersion()) return;
    hearingVersion = GameObject::triggerHearingVersion();
    for (Collider* c : colliders) {
        ColliderProxy* p = c->_proxy.get();
        if (!p->object || p->hears) continue;
        // The flag is stored even when the object is out of the world; the refresh is just for
        // objects that have pairs to find again.
        if (!(p->hears = Hears(p)) || !p->objectInWorld) continue;
        // Its pairs were left out when they began: found again in this step.
        world.refreshBroadphaseProxy(p->object.get());
    }
}

void PhysicsWorldImpl::SyncWorldSettings() {
    if (!SameBits(gravity, Physics::gravity)) {
        // Bullet hands a new world gravity only to active bodies it holds, so sleeping ones would
        // keep the old value. The loop below reaches them through ApplyBodySettings.
        world.setGravity(ToBt(Physics::gravity));
        for (Rigidbody* rb : bodies) {
            BodyProxy* b = rb->_proxy.get();
            b->useGravity = !rb->useGravity;  // forces the gravity branch
            ApplyBodySettings(b);
        }
        gravity = Physics::gravity;
    }
    // Bullet filters a pair when it begins, so a changed layer matrix means nothing to pairs
    // already there. Refreshing makes the broadphase proxy anew and its pairs are filtered again.
    // Dynamic bodies are woken, as one asleep on a floor it no longer collides with has to start
    // falling.
    if (matrixVersion != physics_detail::g_layerMatrixVersion) {
        matrixVersion = physics_detail::g_layerMatrixVersion;
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            world.refreshBroadphaseProxy(objects[i]);
            if (!objects[i]->isStaticOrKinematicObject()) objects[i]->activate(true);
        }
    }
}

// ------------------------------------------------------------- colliders

void PhysicsWorldImpl::SyncColliders() {
    for (Collider* c : colliders) {
        // Most colliders are as they were: the same checks as SyncCollider,
        // without its call.
        const ColliderProxy* p = c->_proxy.get();
        if (!p->dirty && c->isTrigger == p->appliedTrigger && p->transform->changeVersion() == p->version &&
            c->gameObject()->layer == p->layer && SameShape(c->shape(), p->applied))
            continue;
        SyncCollider(c);
    }
}

// Goes from the costliest change to the cheapest: a new trigger flag, shape or scale needs a
// rebuild and ends the check, a new layer needs new pairs, and a plain move needs just a new
// placement. On the rebuild paths the stored version stays behind.
void PhysicsWorldImpl::SyncCollider(Collider* c) {
    // Changed fields, layers, Transforms moved by code.
    ColliderProxy* p = c->_proxy.get();
    if (p->dirty) return;
    if (c->isTrigger != p->appliedTrigger || !SameShape(c->shape(), p->applied)) {
        p->dirty = true;
        pending = true;
        return;
    }
    int layer = c->gameObject()->layer;
    if (layer != p->layer) {
        p->layer = layer;
        if (p->objectInWorld) {
            // Touching bodies are woken first, because the refresh drops this object's pairs and
            // their contacts with them.
            WakeTouching(p->object.get());
            world.refreshBroadphaseProxy(p->object.get());
        }
    }
    Transform* t = p->transform;
    if (t->changeVersion() == p->version) return;
    // The version tells that the Transform changed, not how. Scale is part of the shape, so a new
    // one calls for a rebuild, while position and rotation can be applied in place.
    if (!SameBits(t->lossyScale(), p->appliedScale)) {
        p->dirty = true;
        pending = true;
        return;
    }
    BodyProxy* b = p->body;
    if (b && b->transform == t) {
        p->version = t->changeVersion();  // the body follows its own Transform
        return;
    }
    btTransform frame = ColliderFrame(c);
    // Noted before the finite check, so that a bad position is logged once per move and not again
    // in each step.
    p->version = t->changeVersion();
    if (!Finite(frame)) {
        Debug::Log(Format("Physics: '{0}' moved to no finite position; its collider stays where it was", c->name()));
        return;
    }
    // A collider with a Bullet object of its own is moved directly. If it also has a body, its
    // place relative to that body is stored anew: with the body's frame at (0,1,0), unrotated, and
    // the collider at (0,3,0), local becomes (0,2,0).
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

// ------------------------------------------------------------- bodies

bool PhysicsWorldImpl::Untouched(const Rigidbody* rb, const BodyProxy* b, float dt) {
    if (rb->_requested || rb->isKinematic != b->appliedKinematic || rb->mass != b->mass) return false;
    if (rb->useGravity != b->useGravity || rb->constraints != b->constraints || b->constraints < 0) return false;
    if (rb->drag != b->drag || rb->angularDrag != b->angularDrag || b->dampingStep != dt) return false;
    if (!b->ccdApplied || rb->collisionDetectionMode != b->ccd) return false;
    if (rb->gameObject()->layer != b->layer || b->transform->changeVersion() != b->version) return false;
    return b->kinematic || (b->velocityKnown && SameBits(rb->velocity, b->velocity) &&
                            SameBits(rb->angularVelocity, b->angularVelocity));
}

void PhysicsWorldImpl::SyncBodies() {
    for (Rigidbody* rb : bodies) {
        BodyProxy* b = rb->_proxy.get();
        if (!b->inWorld) continue;
        // Parked: kinematic, out of Bullet, no triggers and nothing asked of
        // it (a ragdoll limb of a living figure, moved by its animator).
        // Nothing reads its Bullet side until it is rebuilt, which takes its
        // placement and settings afresh.
        if (b->kinematic && !b->inBullet && rb->isKinematic && !rb->_requested && b->triggers.empty() &&
            !JointsInBullet(b))
            continue;
        if (Untouched(rb, b, dt)) {
            // Resting, or moved by the step alone: only its velocity before
            // this step is noted.
            if (!b->kinematic) b->preStepVelocity = b->velocity;
            continue;
        }
        SyncBodySettings(b);
        SyncBodyPlacement(b);
        SyncBodyMotion(b);
        // Requests last for one step. They are cleared after all three calls have seen them, and
        // for kinematic bodies too, so a force given to one is dropped and not saved up for when
        // it turns dynamic.
        if (!rb->_requested) continue;
        rb->_requested = false;
        rb->_sleepRequest = 0;
        rb->_pendingForce = rb->_pendingTorque = rb->_pendingImpulse = Vector3();
        rb->_pendingAngularImpulse = rb->_pendingVelocityChange = rb->_pendingAngularVelocityChange = Vector3();
    }
}

void PhysicsWorldImpl::SyncBodySettings(BodyProxy* b) {
    Rigidbody* rb = b->owner;
    // A change of mass or of the kinematic flag rebuilds the body; the other settings are applied
    // to the one that exists.
    if (rb->isKinematic != b->appliedKinematic || rb->mass != b->mass) {
        RebuildBody(b);
    } else {
        ApplyBodySettings(b);
    }
    int layer = rb->gameObject()->layer;
    if (layer != b->layer) {
        b->layer = layer;
        if (b->inBullet) {
            btRigidBody* body = b->rigid.get();
            WakeTouching(body);
            world.refreshBroadphaseProxy(body);
            if (!b->kinematic) body->activate(true);
        }
    }
}

void PhysicsWorldImpl::SyncBodyPlacement(BodyProxy* b) {
    Rigidbody* rb = b->owner;
    btRigidBody* body = b->rigid.get();
    Transform* t = b->transform;
    if (t->changeVersion() != b->version) {
        // Moved by code: a teleport (kinematic bodies too; MovePosition sweeps).
        btTransform frame = BodyFrame(b);
        b->version = t->changeVersion();
        if (Finite(frame)) {
            body->setWorldTransform(frame);
            // Both transforms are set, so that the jump gives no speed: Bullet works out a
            // kinematic body's velocity from the difference between them.
            body->setInterpolationWorldTransform(frame);
            if (!b->kinematic) body->activate(true);
            FollowTriggers(b);
        } else {
            Debug::Log(Format("Physics: '{0}' moved to no finite position; its body stays where it was", rb->name()));
        }
    }
    if (!rb->_requested || (!rb->_hasMovePosition && !rb->_hasMoveRotation)) return;
    btTransform frame = body->getWorldTransform();
    btQuaternion rot = rb->_hasMoveRotation ? ToBt(rb->_moveRotation.normalized()) : frame.getRotation();
    // Bullet's origin is the centre of mass, so the offset is taken off with the old rotation and
    // put back with the new one. With comOffset (0,1,0) and origin (0,3,0), unrotated, the object
    // is at (0,2,0). A MoveRotation of 90 degrees about z turns the offset to (-1,0,0) and the
    // target origin is (-1,2,0): the object turns about its own position.
    btVector3 objPos = rb->_hasMovePosition ? ToBt(rb->_movePosition)
                                            : frame.getOrigin() - btMatrix3x3(frame.getRotation()) * ToBt(b->comOffset);
    btTransform target(rot, objPos + btMatrix3x3(rot) * ToBt(b->comOffset));
    if (!Finite(target)) {
        Debug::Log(Format("Physics: MovePosition/MoveRotation of '{0}' without a finite target is ignored", rb->name()));
        target = frame;
    }
    body->setWorldTransform(target);
    // For a kinematic body the interpolation transform stays at the old place, and from that gap
    // Bullet derives the velocity with which it pushes others.
    if (!b->kinematic) {
        body->setInterpolationWorldTransform(target);
        body->activate(true);
    }
    // Without this WriteBack would pass over a kinematic body, and its Transform would not follow
    // the move.
    b->writeBackMove = true;
    rb->_hasMovePosition = rb->_hasMoveRotation = false;
    FollowTriggers(b);
}

// The proxy holds the velocity last exchanged with Bullet, so a difference from the Rigidbody's
// field means that code has set it.
void PhysicsWorldImpl::SyncBodyMotion(BodyProxy* b) {
    // Velocities set by code, forces and pushes, sleep requests.
    Rigidbody* rb = b->owner;
    if (b->kinematic) return;
    btRigidBody* body = b->rigid.get();
    bool wake = false;
    // Frozen axes stay still whatever velocity code gives.
    if (!SameBits(rb->velocity, b->velocity)) {
        body->setLinearVelocity(ToBt(rb->velocity) * body->getLinearFactor());
        b->velocity = rb->velocity;
        // With y frozen, a velocity of (3,2,0) reaches Bullet as (3,0,0). The two then differ, and
        // preStepVelocity below is read from the body instead.
        b->velocityKnown = SameBits(FromBt(body->getLinearVelocity()), b->velocity);
        wake = true;
    }
    if (!SameBits(rb->angularVelocity, b->angularVelocity)) {
        body->setAngularVelocity(ToBt(rb->angularVelocity) * body->getAngularFactor());
        b->angularVelocity = rb->angularVelocity;
        wake = true;
    }
    // Pushes come after the set velocities, so that they add to them and are not overwritten.
    if (rb->_requested && ApplyPushes(b)) wake = true;
    if (wake) body->activate(true);
    // Sleep is handled last, as it has to undo the waking and the velocities from the lines above.
    if (rb->_requested && rb->_sleepRequest < 0) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
    if (rb->_requested) b->velocityKnown = false;  // pushed, or put to sleep
    // SightPair takes the relative velocity of a new contact from this. Impulses are already in
    // it; forces are not, as Bullet adds those during the step.
    b->preStepVelocity = b->velocityKnown ? b->velocity : FromBt(body->getLinearVelocity());
}

// Returns whether the body must wake; a positive sleep request does so without any push. Impulses
// are divided by mass and velocity changes are not: at mass 2, an impulse of (4,0,0) adds 2 to the
// speed along x, a velocity change of (4,0,0) adds 4.
bool PhysicsWorldImpl::ApplyPushes(BodyProxy* b) {
    Rigidbody* rb = b->owner;
    btRigidBody* body = b->rigid.get();
    bool wake = rb->_sleepRequest > 0;
    const Vector3 zero;
    if (!SameBits(rb->_pendingForce, zero)) body->applyCentralForce(ToBt(rb->_pendingForce)), wake = true;
    if (!SameBits(rb->_pendingTorque, zero)) body->applyTorque(ToBt(rb->_pendingTorque)), wake = true;
    if (!SameBits(rb->_pendingImpulse, zero)) body->applyCentralImpulse(ToBt(rb->_pendingImpulse)), wake = true;
    if (!SameBits(rb->_pendingAngularImpulse, zero))
        body->applyTorqueImpulse(ToBt(rb->_pendingAngularImpulse)), wake = true;
    if (!SameBits(rb->_pendingVelocityChange, zero)) {
        // Bullet's apply calls respect frozen axes themselves; setting the velocity does not,
        // hence the factor here.
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(rb->_pendingVelocityChange) * body->getLinearFactor());
        wake = true;
    }
    if (!SameBits(rb->_pendingAngularVelocityChange, zero)) {
        body->setAngularVelocity(body->getAngularVelocity() +
                                 ToBt(rb->_pendingAngularVelocityChange) * body->getAngularFactor());
        wake = true;
    }
    return wake;
}

// ------------------------------------------------------------- write-back

void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        BodyProxy* b = rb->_proxy.get();
        if (!b->inWorld) continue;
        btRigidBody* body = b->rigid.get();
        if (b->kinematic) {
            // A kinematic body's velocity is derived during the step, so it is noted here;
            // SyncBodyMotion returns early for such bodies.
            b->preStepVelocity = FromBt(body->getLinearVelocity());
            if (!b->writeBackMove) continue;
        } else if (!body->isActive() && !b->writeBackMove) {
            // Asleep: nothing moved; Bullet zeroed the velocities.
            if (!SameBits(b->velocity, Vector3()) || !SameBits(b->angularVelocity, Vector3()))
                rb->velocity = b->velocity = rb->angularVelocity = b->angularVelocity = Vector3();
            b->velocityKnown = true;
            continue;
        }
        b->writeBackMove = false;
        const btTransform& frame = body->getWorldTransform();
        btQuaternion rot = frame.getRotation();
        btVector3 objPos = frame.getOrigin();
        if (!SameBits(b->comOffset, Vector3())) objPos -= btMatrix3x3(rot) * ToBt(b->comOffset);
        Transform* t = b->transform;
        t->SetPositionAndRotation(FromBt(objPos), FromBt(rot));
        t->localToWorldMatrix();
        // Taken after the write, so that the next SyncBodies does not take the step's own movement
        // for a teleport by code.
        b->version = t->changeVersion();
        if (!b->kinematic) {
            // Field and proxy get the same value, which is what lets the next step notice a
            // velocity set by code.
            rb->velocity = b->velocity = FromBt(body->getLinearVelocity());
            rb->angularVelocity = b->angularVelocity = FromBt(body->getAngularVelocity());
            b->velocityKnown = true;
        }
        // Parts on child objects moved with it; that was not code. (Parts
        // on the body's own object follow its Transform in SyncCollider.)
        if (b->partsElsewhere)
            for (const auto* list : {&b->solids, &b->triggers})
                for (ColliderProxy* p : *list) {
                    Transform* pt = p->transform;
                    if (pt == t) continue;
                    pt->localToWorldMatrix();
                    p->version = pt->changeVersion();
                }
        FollowTriggers(b);
    }
}
