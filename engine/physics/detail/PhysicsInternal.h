#pragma once
// Internal to engine/physics: the Bullet side of colliders, bodies and
// joints. Only .cpp files of engine/physics include this header.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PairTable.h"
#include "engine/scene/Object.h"

class Behaviour;
class CharacterJoint;
class PhysicsWorld;
class Transform;
struct BodyProxy;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
/// Exact comparison (Vector3 == is approximate; changes must not be lost).
inline bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
/// The same bits: a NaN field stays the same shape (== would call it
/// changed every step), and no change is lost.
inline bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    static_assert(sizeof(ColliderShape) == 40, "ColliderShape is compared without padding");
    return std::memcmp(&a, &b, sizeof(ColliderShape)) == 0;
}

namespace physics_detail {
/// Row i: the layers layer i collides with.
extern uint32_t g_layerCollisionMasks[32];
/// Grows with every change of the matrix.
extern uint32_t g_layerMatrixVersion;
inline bool LayersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (g_layerCollisionMasks[a] & (1u << b)) != 0;
}
}  // namespace physics_detail

/// What the user pointer of every Bullet object of ours points at.
struct PhysicsTag {
    /// Body the object moves with (null: static geometry).
    BodyProxy* body = nullptr;
    int layer = 0;
    /// The btRigidBody itself (its shape holds the body's solid colliders).
    bool isBody = false;
    bool trigger = false;
    /// False for a body without solid colliders (it touches nothing).
    bool collides = true;
    /// A behaviour that events of the object reach has a trigger hook
    /// (always true for a body's Bullet body: its solids collide). A pair
    /// with a trigger in it is left out when neither side hears.
    bool hears = true;
};

/// Shape sizes after scaling, in the shape's own frame.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 halfExtents;
    float radius = 0.0f;
    /// Half length of a capsule's inner segment.
    float halfSegment = 0.0f;
    int axis = 1;
};

// The fields each step reads come first in the proxies, so that a step
// touches few cache lines of each.
struct ColliderProxy : PhysicsTag {
    Collider* owner = nullptr;
    /// The owner's Transform (the same for the component's whole life).
    Transform* transform = nullptr;
    /// New for every registration: pairs are keyed by it, so a collider
    /// that comes back enters its triggers again.
    uint64_t serial = 0;
    uint32_t version = 0;
    bool dirty = true;
    // What the Bullet side was built from.
    bool appliedTrigger = false;
    bool objectInWorld = false;
    Vector3 appliedScale;
    ColliderShape applied;
    /// Index in the body's compound shape (-1: the body's only shape).
    int childIndex = -1;

    size_t listIndex = 0;
    ScaledShape scaled;
    /// Built from applied at appliedScale; kept while they stay the same.
    std::unique_ptr<btCollisionShape> shape;
    /// Own object (static geometry and triggers); null while a solid part
    /// of a body.
    std::unique_ptr<btCollisionObject> object;
    /// An own object no longer in use, made anew in place when one is
    /// needed again.
    std::unique_ptr<btCollisionObject> spareObject;
    /// Shape frame within the frame of the Bullet object that carries it.
    btTransform local = btTransform::getIdentity();

    const btCollisionObject* carrier() const;
    btTransform WorldFrame() const { return carrier()->getWorldTransform() * local; }
    /// As newly made, keeping the shape (with what it was built from) and
    /// the Bullet object of an earlier registration for use again (by any
    /// collider: the shape is rebuilt unless it is the same).
    void Renew();
};

struct JointProxy {
    CharacterJoint* owner = nullptr;
    /// Made once both bodies are in the world (its rest pose is theirs then).
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    bool dirty = true;
    bool warned = false;
    /// The constraint is in Bullet's world: only while it can do something
    /// (see PhysicsWorldImpl::PlaceJoint).
    bool inBullet = false;
};

struct BodyProxy : PhysicsTag {
    Rigidbody* owner = nullptr;
    /// The owner's Transform (the same for the component's whole life).
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    uint32_t version = 0;
    bool dirty = true;
    /// Built and ready (inWorld) and, for bodies Bullet steps, added to it.
    bool inWorld = false;
    bool inBullet = false;
    bool kinematic = false;
    bool writeBackMove = false;
    /// Bullet's linear velocity is `velocity` (the body is dynamic and
    /// nothing but the last step and code through this proxy changed it).
    bool velocityKnown = false;
    // Field values as last applied (changes are found by comparison).
    bool appliedKinematic = false, useGravity = false;
    bool ccdApplied = false;
    float mass = 0.0f, drag = -1.0f, angularDrag = -1.0f, dampingStep = 0.0f;
    int constraints = -1;
    CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
    Vector3 velocity, angularVelocity;
    Vector3 preStepVelocity;
    /// Body frame origin relative to the object's position, in the object's
    /// rotated frame (world units).
    Vector3 comOffset;
    /// solids[0] (null when there is none) and its serial, and the number
    /// of solids.
    ColliderProxy* firstSolid = nullptr;
    uint64_t firstSerial = 0;
    size_t solidCount = 0;
    /// Some solid or trigger of it sits on another object than the body's.
    bool partsElsewhere = false;
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;

    std::vector<JointProxy*> joints;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;
    int depth = 0;

    /// As newly made, keeping the Bullet body (made anew in place) and the
    /// memory of its lists from an earlier registration.
    void Renew(const btRigidBody::btRigidBodyConstructionInfo& info);
};

struct PhysicsEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind;
    ObjectId idA, idB;
    uint64_t serialA, serialB;
    Vector3 relativeVelocity;
    /// The points of a collision: contactCount from contactsAt in the
    /// world's contact list of the step.
    uint32_t contactsAt = 0;
    uint32_t contactCount = 0;
};

/// Bullet accepts a pair only when this says so: layer matrix, same body,
/// static against static.
struct LayerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    LayerPairFilter filter;

    std::vector<Collider*> colliders;
    /// Proxies of colliders and bodies switched off, used again by the next
    /// registrations (a pooled object switched on again makes nothing new).
    std::vector<std::unique_ptr<ColliderProxy>> spareColliderProxies;
    std::vector<std::unique_ptr<BodyProxy>> spareBodyProxies;
    /// Parents before children, so that write-back keeps nested bodies right.
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    uint64_t nextSerial = 1;
    bool pending = false;
    bool aabbsStale = false;
    uint32_t matrixVersion = 0;
    uint32_t hearingVersion = 0;
    Vector3 gravity;
    float dt = 1.0f / 60.0f;

    PairTable pairs;
    /// Per manifold (by its place in Bullet's list): where its pair record
    /// was found last.
    std::vector<uint32_t> manifoldHints;
    // What one step found, held while it is delivered and replaced by what
    // the next step collects (no handler steps the world); the memory is
    // kept from step to step.
    std::vector<PhysicsEvent> events;
    /// Points of the pairs that may enter this step, kMaxContacts places
    /// for each; contactsUsed of them are taken.
    std::vector<ContactData> contacts;
    size_t contactsUsed = 0;
    // Scratch of the delivery of one event (deliveries do not nest).
    std::vector<Behaviour*> deliveryFound;
    std::vector<ObjectId> deliveryReceivers;
    Collision deliveryCollision;
    std::vector<const btCollisionObject*> queryScratch;
    int touchingCount = 0;

    // ---- building ----
    void Flush();
    void AttachCollider(ColliderProxy* p);
    void DetachCollider(ColliderProxy* p);
    void SuspendBody(BodyProxy* b);
    void WakeTouching(const btCollisionObject* o);
    void RebuildBody(BodyProxy* b);
    void ApplyBodySettings(BodyProxy* b);
    void FollowTriggers(BodyProxy* b);
    /// Sets firstSolid, solidCount and partsElsewhere after a change of the
    /// body's colliders.
    void NoteParts(BodyProxy* b);
    void BuildJoint(JointProxy* j);
    /// Puts the joint's constraint into Bullet's world while one of its
    /// bodies is dynamic (or it keeps two solid bodies from colliding), and
    /// takes it out otherwise: a joint between kinematic bodies (the limbs
    /// of a living figure) moves nothing, yet Bullet would sort and scan it
    /// in every step.
    void PlaceJoint(JointProxy* j);
    /// Some joint of the body is in Bullet's world (the solver reads the body's frame).
    static bool JointsInBullet(const BodyProxy* b);
    void ReleaseJoint(JointProxy* j);
    void MarkSubtreeColliders(GameObject* go);
    BodyProxy* FindBody(Collider* c) const;

    // ---- each step ----
    /// Everything code changed since the last step, into Bullet.
    void SyncIn();
    /// Gravity and the layer matrix.
    void SyncWorldSettings();
    /// Whether the events of an own object of the collider reach a trigger hook.
    static bool Hears(const ColliderProxy* p);
    /// Own objects that began to hear triggers find their pairs again.
    void SyncHearing();
    void SyncColliders();
    void SyncCollider(Collider* c);
    void SyncBodies();
    /// Nothing about the body was changed by code since the last step: the
    /// checks of SyncBodySettings, SyncBodyPlacement and SyncBodyMotion,
    /// all finding nothing to do.
    static bool Untouched(const Rigidbody* rb, const BodyProxy* b, float dt);
    /// Kinematic flag, mass, drag, gravity, constraints, layer.
    void SyncBodySettings(BodyProxy* b);
    /// Transform moved by code, MovePosition/MoveRotation.
    void SyncBodyPlacement(BodyProxy* b);
    void SyncBodyMotion(BodyProxy* b);
    /// Forces, torques, impulses and WakeUp given by code; true when any
    /// (the body wakes).
    bool ApplyPushes(BodyProxy* b);
    void WriteBack();
    void CollectPairs();
    /// One collider of a pair seen in a manifold: what the pair needs of it,
    /// read from the body for a body's only solid.
    struct PairSide {
        ColliderProxy* proxy = nullptr;  // null: nothing to report
        uint64_t serial = 0;
        BodyProxy* body = nullptr;
        bool trigger = false;
    };
    static PairSide SideOf(ColliderProxy* c);
    /// The record of a pair of colliders seen in a manifold, or null when
    /// the pair reports nothing; swap: s1 is the record's side a.
    PairRecord* SightPair(const PairSide& s0, const PairSide& s1, bool& swap, uint32_t& hint);
    /// A point of a pair that may enter now: its distance, and for a solid
    /// pair the contact itself.
    void AddContact(PairRecord& r, const btManifoldPoint& pt, bool swap);
    void Dispatch();
    /// Before a query: pending changes in, bounding boxes current.
    void PrepareQuery();

    /// The collider behind a Bullet object (and compound child index).
    static ColliderProxy* Resolve(const btCollisionObject* o, int childIndex);
    /// The live collider behind an id, when it is still the registration
    /// the event was made for and not on its way out.
    static Collider* Alive(ObjectId id, uint64_t serial);
    void Deliver(const PhysicsEvent& e, bool sideA);
    static ColliderProxy* ProxyOf(const Collider* c) { return c->_proxy.get(); }
    static BodyProxy* ProxyOf(const Rigidbody* rb) { return rb->_proxy.get(); }
    static PhysicsWorldImpl* Of(PhysicsWorld* w);
};

/// Placement of an object (no scale) as a Bullet transform.
btTransform ObjectPose(const Transform* t);
/// World frame of the collider's shape, from its Transform.
btTransform ColliderFrame(const Collider* c);
/// Frame a body would have by its Transform now.
btTransform BodyFrame(const BodyProxy* b);
/// Same placement within float noise.
inline bool SameFrame(const btTransform& a, const btTransform& b) {
    const btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1.0f - 1e-6f;
}

/// No NaN or infinity in it.
inline bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btMatrix3x3& m = t.getBasis();
    bool finite = std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z());
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(m[i].x()) && std::isfinite(m[i].y()) && std::isfinite(m[i].z());
    return finite;
}

/// Closest point of the shape (in its own frame) to q (q when inside).
btVector3 ClosestOnShape(const ScaledShape& s, const btVector3& q);
/// The collider, its object or one of its parents is being destroyed.
bool IsGoingAway(const Component* c);
