// Building the Bullet side of colliders, bodies and joints from their
// components: shapes at scale, compound bodies, mass, settings, joints.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ScratchList.h"
#include "engine/scene/Transform.h"

// ---------------------------------------------------------------- helpers

const btCollisionObject* ColliderProxy::carrier() const {
    // A trigger or static collider has its own object. A solid one on a body has none, so the
    // body's btRigidBody stands in, and with neither the result is null.
    if (object) return object.get();
    return body ? body->rigid.get() : nullptr;
}

// Resets the proxy to its defaults but carries over the allocations. The applied description,
// scale and scaled sizes must travel with the shape, because AttachCollider compares them to
// decide whether that shape can be reused.
void ColliderProxy::Renew() {
    std::unique_ptr<btCollisionShape> keptShape = std::move(shape);
    std::unique_ptr<btCollisionObject> keptObject = spareObject ? std::move(spareObject) : std::move(object);
    const ColliderShape keptApplied = applied;
    const Vector3 keptScale = appliedScale;
    const ScaledShape keptScaled = scaled;
    *this = ColliderProxy();
    shape = std::move(keptShape);
    spareObject = std::move(keptObject);
    applied = keptApplied;
    appliedScale = keptScale;
    scaled = keptScaled;
}

// Turns a used proxy back into a fresh one for the given construction info. Only storage survives:
// the memory of the Bullet body and the capacity of the three lists.
void BodyProxy::Renew(const btRigidBody::btRigidBodyConstructionInfo& info) {
    std::unique_ptr<btRigidBody> keptRigid = std::move(rigid);
    std::vector<ColliderProxy*> keptSolids = std::move(solids), keptTriggers = std::move(triggers);
    std::vector<JointProxy*> keptJoints = std::move(joints);
    *this = BodyProxy();
    if (keptRigid) {
        // The same memory, a body as new.
        btRigidBody* body = keptRigid.release();
        // release() comes first so that no unique_ptr deletes the memory while the body is
        // destroyed and constructed again at the same address.
        body->~btRigidBody();
        rigid.reset(new (body) btRigidBody(info));
    } else {
        rigid = std::make_unique<btRigidBody>(info);
    }
    // The void pointer is stored as a PhysicsTag*, so it must be cast back to exactly that type; a
    // BodyProxy* need not have the same address.
    rigid->setUserPointer(static_cast<PhysicsTag*>(this));
    body = this;
    // The old entries belong to the previous use, so they are cleared before the lists move back.
    keptSolids.clear();
    keptTriggers.clear();
    keptJoints.clear();
    solids = std::move(keptSolids);
    triggers = std::move(keptTriggers);
    joints = std::move(keptJoints);
}

btTransform ObjectPose(const Transform* t) {
    Vector3 p = t->position();
    Quaternion r = t->rotation();
    return btTransform(ToBt(r), ToBt(p));
}

// World frame of the shape's centre. The centre is scaled first and rotated afterwards: centre (0,
// 1, 0) at scale 2 on an object turned 90 degrees about z lies at (-2, 0, 0) from the object.
btTransform ColliderFrame(const Collider* c) {
    const Transform* t = c->transform();
    Vector3 offset = Vector3::Scale(t->lossyScale(), c->shape().center);
    btTransform pose = ObjectPose(t);
    pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBt(offset));
    return pose;
}

// Frame of the centre of mass, which is where Bullet places a body's origin. The offset is rotated
// but not scaled, which matches how RebuildBody computes it from world positions.
btTransform BodyFrame(const BodyProxy* b) {
    btTransform pose = ObjectPose(b->transform);
    pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBt(b->comOffset));
    return pose;
}

// A requested destroy on the component, its object or any ancestor counts, since destroying an
// object takes its children along.
bool IsGoingAway(const Component* c) {
    if (c->IsDestroyRequested()) return true;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroyRequested()) return true;
    return false;
}

namespace {

// Weights the colliders for the centre of mass in RebuildBody. A capsule is one full sphere plus a
// cylinder of length 2 * halfSegment: radius 0.5 and halfSegment 0.5 give about 0.52 + 0.79 =
// 1.31.
float Volume(const ScaledShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere: return 4.18879f * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            return 4.18879f * s.radius * s.radius * s.radius + 3.14159f * s.radius * s.radius * 2.0f * s.halfSegment;
    }
    return 0.0f;
}

/// Shape at the object's scale. Degenerate or broken sizes are kept just
/// above zero so that Bullet stays well-behaved.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& desc, Vector3 scale, ScaledShape& out) {
    // Sizes pass through size(), which drops the sign and raises zero, tiny, NaN and infinite
    // values to kMin. Scale factors pass through factor(), where a broken value becomes 1 but zero
    // stays zero until size() lifts the product.
    constexpr float kMin = 1e-4f;
    auto size = [](float v) {
        v = std::fabs(v);
        return std::isfinite(v) && v > kMin ? v : kMin;
    };
    auto factor = [](float v) {
        v = std::fabs(v);
        return std::isfinite(v) ? v : 1.0f;
    };
    Vector3 s(factor(scale.x), factor(scale.y), factor(scale.z));
    // Only the fields of the chosen kind are written to out, so readers must look at kind before
    // using a size.
    out.kind = desc.kind;
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 h(size(desc.size.x * s.x * 0.5f), size(desc.size.y * s.y * 0.5f), size(desc.size.z * s.z * 0.5f));
            out.halfExtents = h;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            float smallest = std::min(h.x, std::min(h.y, h.z));
            // The margin shrinks with thin boxes so that it never outgrows the box: a smallest
            // half extent of 0.5 gives 0.04, one of 0.1 gives 0.02.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest scale axis wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = size(desc.radius * std::max(s.x, std::max(s.y, s.z)));
            out.radius = r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            int axis = (desc.direction >= 0 && desc.direction <= 2) ? desc.direction : 1;
            // The height follows the scale along the axis, the radius the larger of the two scales
            // across it. With radius 0.5, height 2, the y axis and scale (2, 3, 1), r is 1, h is 6
            // and seg is 4.
            float a = s[axis], o1 = s[(axis + 1) % 3], o2 = s[(axis + 2) % 3];
            float r = size(desc.radius * std::max(o1, o2));
            // At least two radii, so that the segment cannot become negative; a capsule that is
            // too short turns into a sphere.
            float h = std::max(size(desc.height * a), 2.0f * r);
            out.axis = axis;
            out.radius = r;
            out.halfSegment = (h - 2.0f * r) * 0.5f;
            // Bullet's capsule height is the distance between the cap centres, without the caps
            // themselves.
            float seg = h - 2.0f * r;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, seg);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, seg);
            return std::make_unique<btCapsuleShape>(r, seg);
        }
    }
    return nullptr;
}

/// A usable frame for Bullet: a broken placement (NaN, infinity) logs and
/// stands at the origin instead.
btTransform Checked(const btTransform& t, const Component* c) {
    if (Finite(t)) return t;
    Debug::Log(Format("Physics: '{0}' has no finite position or rotation; its body stays at the origin", c->name()));
    return btTransform::getIdentity();
}

float BulletDamping(float drag, float dt) {
    // Our drag: v *= 1 / (1 + drag dt) per step. Bullet: v *= (1 - d)^dt.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solving (1 - d)^dt = perStep gives d = 1 - perStep^(1/dt). For drag 1 and dt 0.02, perStep
    // is 0.980 and d about 0.63. The result depends on dt, so ApplyBodySettings converts again
    // when the step length changes.
    float perStep = 1.0f / (1.0f + drag * dt);
    float d = 1.0f - std::pow(perStep, 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace
// ------------------------------------------------------------- building

void PhysicsWorldImpl::MarkSubtreeColliders(GameObject* go) {
    // Only marks the colliders; the next Flush attaches them again. Colliders without a proxy are
    // skipped.
    ScratchList<Collider*> found;
    go->GetComponentsInChildren(*found);
    for (Collider* c : *found)
        if (c->_proxy) c->_proxy->dirty = true;
    pending = true;
}

// Nearest body at or above the collider's object. A Rigidbody without a proxy is passed over and
// the search goes on upward, so a collider can end up on a body further up.
BodyProxy* PhysicsWorldImpl::FindBody(Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->_proxy) return rb->_proxy.get();
    }
    return nullptr;
}

// Must run while o is still in the Bullet world, because removing an object also discards the
// manifolds this reads to find its neighbours.
void PhysicsWorldImpl::WakeTouching(const btCollisionObject* o) {
    // Bullet leaves sleeping bodies where they are when their support goes.
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // The partner of o in this manifold, or null when o has no part in it.
        const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Takes the body out of simulation and leaves it dirty for RebuildBody. Also safe to call on a
// body already out: inBullet guards the removal, and the rest just repeats.
void PhysicsWorldImpl::SuspendBody(BodyProxy* b) {
    if (b->inBullet) {
        WakeTouching(b->rigid.get());
        world.removeRigidBody(b->rigid.get());
    }
    b->inBullet = false;
    b->inWorld = false;
    // Nothing may point at collider shapes that are about to go.
    b->rigid->setCollisionShape(&b->emptyShape);
    // Freed only after the body has been pointed at emptyShape, since the compound may be its
    // current shape.
    b->compound.reset();
    b->dirty = true;
    pending = true;
}

// Undoes AttachCollider, and does nothing harmful on a proxy that was never attached. The shape
// itself is kept for possible reuse.
void PhysicsWorldImpl::DetachCollider(ColliderProxy* p) {
    if (p->objectInWorld) {
        WakeTouching(p->object.get());
        world.removeCollisionObject(p->object.get());
    }
    p->objectInWorld = false;
    if (BodyProxy* b = p->body) {
        auto drop = [p](std::vector<ColliderProxy*>& list) {
            list.erase(std::remove(list.begin(), list.end(), p), list.end());
        };
        // Without an object of its own the collider is part of the body's shape, so the body has
        // to be rebuilt. A trigger leaves the body's shape as it is and is only dropped from the
        // list.
        if (!p->object) {
            drop(b->solids);
            SuspendBody(b);
        } else {
            drop(b->triggers);
        }
        p->body = nullptr;
        NoteParts(b);
    }
    // Kept to be made anew in place when the collider needs one again.
    if (p->object) p->spareObject = std::move(p->object);
    p->childIndex = -1;
}

// Brings the proxy in line with its component. A solid collider on a body merely joins the body's
// list here, and RebuildBody places its shape; any other collider gets its own collision object in
// the world.
void PhysicsWorldImpl::AttachCollider(ColliderProxy* p) {
    Collider* c = p->owner;
    // Detaching first takes the old shape out of use, which is what allows it to be replaced
    // below.
    DetachCollider(p);
    Transform* t = c->transform();
    const ColliderShape desc = c->shape();
    const Vector3 scale = t->lossyScale();
    // The same shape at the same scale builds the same Bullet shape: keep
    // the one there is (nothing points at it now).
    const bool sameShape = p->shape && SameShape(p->applied, desc) && SameBits(p->appliedScale, scale);
    p->applied = desc;
    p->appliedTrigger = c->isTrigger;
    p->appliedScale = scale;
    p->layer = c->gameObject()->layer;
    p->trigger = c->isTrigger;
    p->local = btTransform::getIdentity();
    if (!sameShape) p->shape = BuildShape(p->applied, p->appliedScale, p->scaled);
    p->shape->setUserPointer(p);
    if (p->applied.kind == ColliderShape::Kind::Capsule && (p->applied.direction < 0 || p->applied.direction > 2))
        Debug::Log(Format("CapsuleCollider on '{0}': direction {1} is not 0, 1 or 2; using 1 (y)", c->name(),
                          p->applied.direction));
    BodyProxy* b = FindBody(c);
    btTransform frame = Checked(ColliderFrame(c), c);
    p->version = t->changeVersion();
    p->dirty = false;
    // This path leaves p->object null, the mark by which DetachCollider and carrier() recognise a
    // solid part of a body. SuspendBody sets the dirty flag that makes Flush rebuild the body.
    if (b && !c->isTrigger) {
        p->body = b;
        b->solids.push_back(p);
        NoteParts(b);
        SuspendBody(b);
        return;
    }
    if (p->spareObject) {
        // The same memory, an object as new.
        btCollisionObject* spare = p->spareObject.release();
        spare->~btCollisionObject();
        p->object.reset(new (spare) btCollisionObject());
    } else {
        p->object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject* o = p->object.get();
    o->setCollisionShape(p->shape.get());
    o->setUserPointer(static_cast<PhysicsTag*>(p));
    p->body = b;
    p->hears = Hears(p);
    o->setWorldTransform(frame);
    o->setInterpolationWorldTransform(frame);
    int flags = 0;
    // Contacts are still found but push nothing.
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b) {
        // A trigger riding on a body: moved with it after each step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
        p->body = b;
        b->triggers.push_back(p);
        NoteParts(b);
        // Provisional if the body is still to be rebuilt: a shifted centre of mass changes the
        // body frame, and RebuildBody computes this again.
        p->local = BodyFrame(b).inverse() * frame;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // As Bullet does for static bodies: out of the per-step box updates
        // until code moves it.
        o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionFlags(flags);
    // The same group and full mask as for bodies, so these arguments exclude no pair; the layer is
    // kept on the proxy instead.
    world.addCollisionObject(o, 1, -1);
    p->objectInWorld = true;
}

// Builds the Bullet body anew from the component and its solid colliders. The order matters:
// centre of mass, frame, joint frames, shape, mass, settings, and only then the world, triggers
// and joints. Each solid must already have its shape, which Flush ensures by handling colliders
// first.
void PhysicsWorldImpl::RebuildBody(BodyProxy* b) {
    SuspendBody(b);
    Rigidbody* rb = b->owner;
    Transform* t = rb->transform();
    btTransform pose = ObjectPose(t);

    // Centre of mass: set by hand, or the volume-weighted centre of the
    // solid colliders.
    Vector3 oldCom = b->comOffset;
    if (rb->_customCenterOfMass) {
        b->comOffset = rb->_centerOfMass;
    } else {
        btVector3 sum(0, 0, 0);
        float total = 0.0f;
        for (ColliderProxy* p : b->solids) {
            // The floor keeps total above zero even when the shapes are vanishingly small.
            float v = std::max(Volume(p->scaled), 1e-9f);
            sum += ColliderFrame(p->owner).getOrigin() * v;
            total += v;
        }
        // The weighted mean is a world position; the transposed rotation brings it into the
        // object's axes. Volumes 1 and 3 at x = 0 and x = 4 on an unrotated object at the origin
        // give an offset of 3. Without solids the centre is the object's position.
        b->comOffset = total > 0.0f ? FromBt(pose.getBasis().transpose() * (sum / total - pose.getOrigin()))
                                    : Vector3();
    }
    btTransform frame = Checked(BodyFrame(b), rb);
    // Joint frames hang on the body frame: keep them on the same points of
    // the object when the centre of mass moves (a ragdoll limb whose
    // collider is switched on).
    if (!SameBits(oldCom, b->comOffset)) {
        // A joint point is stored relative to the centre of mass. If that moves from y = 0 to y =
        // 1, the shift is -1, and a point 2 above the object's origin goes from 2 to 1.
        btVector3 shift = ToBt(oldCom - b->comOffset);
        for (JointProxy* jp : b->joints) {
            btTransform fa = jp->constraint->getAFrame(), fb = jp->constraint->getBFrame();
            if (jp->a == b) fa.setOrigin(fa.getOrigin() + shift);
            if (jp->b == b) fb.setOrigin(fb.getOrigin() + shift);
            jp->constraint->setFrames(fa, fb);
        }
    }

    btCollisionShape* shape = &b->emptyShape;
    // A lone collider centred on the body frame needs no compound. A custom centre of mass or a
    // different rotation moves the two frames apart and leads to the compound branch.
    if (b->solids.size() == 1 && SameFrame(ColliderFrame(b->solids[0]->owner), frame)) {
        ColliderProxy* p = b->solids[0];
        shape = p->shape.get();
        p->childIndex = -1;
        p->local = btTransform::getIdentity();
    } else if (!b->solids.empty()) {
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
        btTransform inv = frame.inverse();
        for (size_t i = 0; i < b->solids.size(); ++i) {
            ColliderProxy* p = b->solids[i];
            p->local = inv * ColliderFrame(p->owner);
            p->childIndex = static_cast<int>(i);
            b->compound->addChildShape(p->local, p->shape.get());
        }
        shape = b->compound.get();
    }
    btRigidBody* body = b->rigid.get();
    body->setCollisionShape(shape);
    b->collides = !b->solids.empty();
    b->layer = rb->gameObject()->layer;

    b->kinematic = rb->isKinematic;
    b->appliedKinematic = rb->isKinematic;
    b->mass = rb->mass;
    // Read before setMassProps, which itself sets the static flag when the mass is 0. Writing
    // these flags back afterwards leaves a kinematic body marked as kinematic only.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b->kinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet takes mass 0 to mean static, so a dynamic body keeps a tiny positive mass.
        float m = std::max(rb->mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        // emptyShape offers no extent to derive inertia from, so a tenth of the mass is used on
        // each axis: mass 2 gives 0.2.
        if (b->solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);
        else
            shape->calculateLocalInertia(m, inertia);
        body->setMassProps(m, inertia);
        body->setCollisionFlags(flags);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
    }
    body->updateInertiaTensor();
    body->setWorldTransform(frame);
    // The interpolation frame is moved too, so that the jump to the new pose is not taken for
    // motion.
    body->setInterpolationWorldTransform(frame);
    body->setCenterOfMassTransform(frame);
    // Re-apply every setting to the rebuilt body.
    b->constraints = -1;
    b->drag = -1.0f;
    b->ccdApplied = false;
    // Runs after the mass is set and before the body is added: Bullet hands its own world gravity
    // to a dynamic body on adding unless the disable flag is already there.
    ApplyBodySettings(b);
    // A kinematic body without solid colliders (a ragdoll limb at rest, a
    // carrier of triggers) touches nothing and moves only by code: Bullet
    // need not step it. Its triggers still follow it.
    b->inBullet = !b->kinematic || !b->solids.empty();
    if (b->inBullet) world.addRigidBody(body, 1, -1);
    b->inWorld = true;
    // A body that was kinematic carries the velocity of its last motion.
    b->velocityKnown = false;
    b->dirty = false;
    b->version = t->changeVersion();
    for (ColliderProxy* p : b->triggers) p->local = frame.inverse() * ColliderFrame(p->owner);
    FollowTriggers(b);
    for (JointProxy* jp : b->joints) PlaceJoint(jp);
}

// Compares each setting with the value last applied and touches Bullet only where they differ. The
// negative constraints value left by RebuildBody forces both the gravity and the constraints
// block.
void PhysicsWorldImpl::ApplyBodySettings(BodyProxy* b) {
    Rigidbody* rb = b->owner;
    btRigidBody* body = b->rigid.get();
    if (b->useGravity != rb->useGravity || b->constraints < 0 || !SameBits(gravity, Physics::gravity)) {
        b->useGravity = rb->useGravity;
        if (!b->kinematic && rb->useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            // Bullet stores this as a force computed from the current mass, so the mass must
            // already be set.
            body->setGravity(ToBt(Physics::gravity));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    if (b->drag != rb->drag || b->angularDrag != rb->angularDrag || b->dampingStep != dt) {
        b->drag = rb->drag;
        b->angularDrag = rb->angularDrag;
        b->dampingStep = dt;
        body->setDamping(BulletDamping(rb->drag, dt), BulletDamping(rb->angularDrag, dt));
    }
    if (b->constraints != rb->constraints) {
        b->constraints = rb->constraints;
        int c = rb->constraints;
        // A factor of 0 blocks an axis: freezing only position x gives (0, 1, 1).
        body->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                        (c & kFreezePositionZ) ? 0 : 1));
        body->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                         (c & kFreezeRotationZ) ? 0 : 1));
        // A frozen axis stops at once.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
        b->velocityKnown = false;
    }
    if (!b->ccdApplied || b->ccd != rb->collisionDetectionMode) {
        b->ccdApplied = true;
        b->ccd = rb->collisionDetectionMode;
        // Radius 0 turns continuous detection off in Bullet. Otherwise the smallest inner radius
        // of the solids counts: a box with half extents (0.5, 0.1, 0.5) and a sphere of 0.3 give a
        // threshold of 0.1 and a swept sphere of 0.09.
        float r = 0.0f;
        if (b->ccd != CollisionDetectionMode::Discrete) {
            r = 1e30f;
            for (ColliderProxy* p : b->solids) {
                const ScaledShape& s = p->scaled;
                float inner = s.kind == ColliderShape::Kind::Box
                                  ? std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z))
                                  : s.radius;
                r = std::min(r, inner);
            }
            // No solid lowered the starting value, so there is nothing to sweep.
            if (r >= 1e30f) r = 0.0f;
        }
        body->setCcdMotionThreshold(r);
        body->setCcdSweptSphereRadius(r * 0.9f);
    }
}

// Summary of the two lists; call it after every change to them. partsElsewhere is true as soon as
// one collider sits on an object other than the body's own.
void PhysicsWorldImpl::NoteParts(BodyProxy* b) {
    b->firstSolid = b->solids.empty() ? nullptr : b->solids[0];
    b->firstSerial = b->firstSolid ? b->firstSolid->serial : 0;
    b->solidCount = b->solids.size();
    b->partsElsewhere = false;
    for (const auto* list : {&b->solids, &b->triggers})
        for (ColliderProxy* p : *list)
            if (p->transform != b->transform) b->partsElsewhere = true;
}

// Places each trigger from the body's current Bullet frame and its stored local offset, so both
// must be up to date.
void PhysicsWorldImpl::FollowTriggers(BodyProxy* b) {
    if (b->triggers.empty()) return;
    const btTransform& frame = b->rigid->getWorldTransform();
    for (ColliderProxy* p : b->triggers) {
        btTransform w = frame * p->local;
        p->object->setWorldTransform(w);
        p->object->setInterpolationWorldTransform(w);
    }
}

void PhysicsWorldImpl::Flush() {
    if (!pending) return;
    // Cleared before the work so that marks made during it cause another pass. The passes end
    // because each build clears its own dirty flag, and a joint that has to wait sets only its own
    // flag, not pending, and is tried again in a later Flush.
    pending = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy* p = colliders[i]->_proxy.get();
        if (p->dirty) AttachCollider(p);
    }
    // Bodies come after colliders, whose attachment suspends bodies and fills their solids, and
    // before joints, which need bodies that are in the world.
    for (Rigidbody* rb : bodies)
        if (rb->_proxy->dirty) RebuildBody(rb->_proxy.get());
    for (CharacterJoint* j : joints)
        if (j->_proxy->dirty) BuildJoint(j->_proxy.get());
    // Building may have marked more (a body rebuilt marks its joints).
    if (pending) Flush();
}

// ------------------------------------------------------------- joints

void PhysicsWorldImpl::BuildJoint(JointProxy* jp) {
    jp->dirty = false;
    // An existing constraint is never altered here; ReleaseJoint has to drop it before a new one
    // can be built.
    if (jp->constraint) return;
    CharacterJoint* j = jp->owner;
    auto* rbA = j->gameObject()->GetComponent<Rigidbody>();
    if (!rbA) {
        if (!jp->warned) Debug::Log(Format("CharacterJoint on '{0}' needs a Rigidbody on its object", j->name()));
        jp->warned = true;
        return;
    }
    BodyProxy* a = rbA->_proxy.get();
    if (!a) {
        jp->dirty = true;  // made once its own body is in the world
        return;
    }
    BodyProxy* b = nullptr;
    if (Rigidbody* rbB = j->connectedBody.Get()) {
        b = rbB->_proxy.get();
        if (!b) {
            jp->dirty = true;  // made once the connected body is in the world
            return;
        }
        if (b == a) {
            if (!jp->warned) Debug::Log(Format("CharacterJoint on '{0}' is connected to its own body", j->name()));
            jp->warned = true;
            return;
        }
    }
    // A suspended body has a proxy but no valid placement yet, so the joint waits for its rebuild.
    if (!a->inWorld || (b && !b->inWorld)) {
        jp->dirty = true;
        return;
    }
    // A parked body's Bullet frame is not kept up to date.
    for (BodyProxy* p : {a, b})
        if (p && p->kinematic && !p->inBullet) p->rigid->setWorldTransform(BodyFrame(p));
    Transform* t = j->transform();
    Quaternion rot = t->rotation();
    // Builds an orthonormal joint frame with the twist axis as x. A zero axis falls back to the
    // object's right.
    Vector3 x = (rot * j->axis).normalized();
    if (x == Vector3::zero()) x = rot * Vector3::right();
    Vector3 y = Vector3::ProjectOnPlane(rot * j->swingAxis, x).normalized();
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(rot * Vector3::up(), x).normalized();
    // Up and forward cannot both be parallel to x, so one of the fallbacks always yields a usable
    // y.
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(rot * Vector3::forward(), x).normalized();
    Vector3 z = Vector3::Cross(x, y);
    // btMatrix3x3 takes its values row by row, which makes x, y and z the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform jointWorld(basis, ToBt(t->TransformPoint(j->anchor)));
    btRigidBody& bodyA = *a->rigid;
    btRigidBody& bodyB = b ? *b->rigid : btTypedConstraint::getFixedBody();
    btTransform frameA = bodyA.getWorldTransform().inverse() * jointWorld;
    // The fixed body stands at the world origin, so the joint's world frame already is its local
    // frame.
    btTransform frameB = b ? bodyB.getWorldTransform().inverse() * jointWorld : jointWorld;
    jp->constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
    const float kDeg = SIMD_PI / 180.0f;
    // The cone-twist constraint has one symmetric twist span, so the wider limit applies both
    // ways: -20 and 70 become 70 degrees to either side.
    float twist = std::max(std::fabs(j->lowTwistLimit), std::fabs(j->highTwistLimit));
    // Bullet expects the swing about z first and the one about y second, hence swing2 before
    // swing1.
    jp->constraint->setLimit(std::fabs(j->swing2Limit) * kDeg, std::fabs(j->swing1Limit) * kDeg, twist * kDeg);
    jp->a = a;
    jp->b = b;
    // Both bodies list the joint so that a rebuild of either one can shift its frame and place it
    // again.
    a->joints.push_back(jp);
    if (b) b->joints.push_back(jp);
    PlaceJoint(jp);
}

// Adds or removes the constraint when the state of its bodies calls for it. Two kinematic bodies
// need no solving, yet with solid colliders and enableCollision off the constraint stays in as a
// filter.
void PhysicsWorldImpl::PlaceJoint(JointProxy* jp) {
    if (!jp->constraint) return;
    auto dynamic = [](const BodyProxy* b) { return b && b->inBullet && !b->kinematic; };
    auto solid = [](const BodyProxy* b) { return b && b->inBullet && b->collides; };
    // Bullet filters the pairs of bodies joined with collision off through
    // the constraint: it stays in while both could touch.
    const bool filters = !jp->owner->enableCollision && solid(jp->a) && solid(jp->b);
    const bool needed = dynamic(jp->a) || dynamic(jp->b) || filters;
    // Prevents adding the constraint twice or removing one that is not in the world.
    if (needed == jp->inBullet) return;
    if (needed)
        world.addConstraint(jp->constraint.get(), !jp->owner->enableCollision);
    else
        world.removeConstraint(jp->constraint.get());
    jp->inBullet = needed;
}

// Removal from the world must precede reset(), as Bullet holds a raw pointer to the constraint.
// Bodies that are not kinematic are woken, since a sleeping one would stay hanging where the joint
// held it.
void PhysicsWorldImpl::ReleaseJoint(JointProxy* jp) {
    if (!jp->constraint) return;
    if (jp->inBullet) world.removeConstraint(jp->constraint.get());
    jp->inBullet = false;
    for (BodyProxy* b : {jp->a, jp->b})
        if (b && !b->kinematic) b->rigid->activate(true);
    jp->constraint.reset();
    for (BodyProxy* b : {jp->a, jp->b})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), jp), b->joints.end());
    jp->a = jp->b = nullptr;
}

