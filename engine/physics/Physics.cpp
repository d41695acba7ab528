/*
 * Answers sphere and ray queries against the current scene's Bullet world, and holds the layer
 * matrix as 32 bit masks. A query checks its arguments, then calls PrepareQuery so that pending
 * rebuilds and stale bounding boxes are settled before Bullet searches. Candidates pass through
 * Accepts, which tests build state, trigger visibility and layer. The sphere path then measures
 * the exact shape in the collider's own frame, while the ray path takes Bullet's hit and keeps the
 * nearest. Every write to the matrix also raises its version number.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace physics_detail {
// Bit b of entry a is set while layers a and b collide. The table is kept symmetric: each pair is
// written in both entries.
uint32_t g_layerCollisionMasks[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};
// Goes up on each accepted write to the masks, even when no bit changes.
uint32_t g_layerMatrixVersion = 1;
}  // namespace physics_detail

using physics_detail::g_layerCollisionMasks;

namespace {

// A new game's physics settings (see Scene::AddGameReset).
void ResetForNewGame() {
    Physics::gravity = Physics::kDefaultGravity;
    Physics::queriesHitTriggers = true;
    LayerMask::ResetLayerNames();
    // Goes through the function so that the version moves along with the masks.
    Physics::ResetLayerCollisionMatrix();
}
// The initialiser is here for its side effect: it registers the reset during static
// initialisation. The bool itself is not read.
[[maybe_unused]] const bool kGameResetAdded = Scene::AddGameReset(&ResetForNewGame);

}  // namespace

// ---------------------------------------------------------------- matrix

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Both numbers serve as array index and shift count, so anything outside 0..31 is logged and
    // changes nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::Log(Format("IgnoreLayerCollision: layers must be 0..31 (got {0} and {1})", a, b));
        return;
    }
    uint32_t ba = 1u << a, bb = 1u << b;
    // For layers 3 and 5, ba is 8 and bb is 32: entry 3 changes bit 5 and entry 5 changes bit 3.
    // With a == b both lines touch the same bit.
    if (ignore) {
        g_layerCollisionMasks[a] &= ~bb;
        g_layerCollisionMasks[b] &= ~ba;
    } else {
        g_layerCollisionMasks[a] |= bb;
        g_layerCollisionMasks[b] |= ba;
    }
    ++physics_detail::g_layerMatrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !physics_detail::LayersCollide(a, b); }

void Physics::ResetLayerCollisionMatrix() {
    for (uint32_t& m : g_layerCollisionMasks) m = ~0u;
    ++physics_detail::g_layerMatrixVersion;
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return LayerMask();
    return LayerMask(g_layerCollisionMasks[layer]);
}

// ---------------------------------------------------------------- geometry

btVector3 ClosestOnShape(const ScaledShape& s, const btVector3& q) {
    // q is in the collider's own frame, with the shape centred on the origin. A point inside comes
    // back unchanged, which gives distance zero. For a box with half extents (1, 1, 1), q = (3,
    // 0.5, 0) gives (1, 0.5, 0).
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3& h = s.halfExtents;
            return btVector3(std::clamp(q.x(), -h.x, h.x), std::clamp(q.y(), -h.y, h.y), std::clamp(q.z(), -h.z, h.z));
        }
        case ColliderShape::Kind::Sphere: {
            float len = q.length();
            // The comparison also keeps a q at the centre away from the division. With radius 2
            // and length 5, q is scaled by 0.4.
            return len <= s.radius ? q : q * (s.radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            // Takes the nearest point of the core segment first, then treats the rest as a sphere
            // around that point.
            btVector3 axisPoint(0, 0, 0);
            axisPoint[s.axis] = std::clamp(q[s.axis], -s.halfSegment, s.halfSegment);
            btVector3 d = q - axisPoint;
            float len = d.length();
            return len <= s.radius ? q : axisPoint + d * (s.radius / len);
        }
    }
    return q;
}

namespace {

bool TouchesSphere(const ColliderProxy* p, const btVector3& centre, float radius) {
    btTransform frame = p->WorldFrame();
    // The frame only rotates and moves, so distances stay in world units and the scaled sizes can
    // be compared with radius directly.
    btVector3 q = frame.invXform(centre);
    btVector3 c = ClosestOnShape(p->scaled, q);
    return (q - c).length2() <= radius * radius;
}

bool SeesTriggers(QueryTriggerInteraction t) {
    return t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

PhysicsWorldImpl* CurrentWorld() {
    PhysicsWorld* w = PhysicsWorld::Of(Scene::Current(), false);
    return w ? PhysicsWorldImpl::Of(w) : nullptr;
}

bool Accepts(const ColliderProxy* p, LayerMask mask, bool triggers) {
    // A dirty proxy may still describe an outdated shape, and one without a carrier has no Bullet
    // object to stand for it.
    if (!p || p->dirty || !p->carrier()) return false;
    // Uses the trigger state the proxy was built with, which can differ from the component's
    // present flag.
    if (p->appliedTrigger && !triggers) return false;
    return mask.Contains(p->layer);
}

struct CollectObjects : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

void PhysicsWorldImpl::PrepareQuery() {
    // Flush goes first because it can add and move objects whose boxes are then refreshed.
    Flush();
    if (aabbsStale) {
        world.updateAabbs();
        aabbsStale = false;
    }
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& out, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
    // Cleared ahead of the early return, so a refused query leaves an empty list and not the
    // previous result.
    out.clear();
    PhysicsWorldImpl* im = CurrentWorld();
    // The negated comparison also refuses a NaN radius. Zero is allowed and tests a single point.
    if (!im || !(radius >= 0.0f) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z))
        return 0;
    im->PrepareQuery();
    bool seeTriggers = SeesTriggers(triggers);
    btVector3 c = ToBt(position), r(radius, radius, radius);
    // Borrows the world's scratch vector by swapping, so its capacity lasts from query to query;
    // it is swapped back after the loop.
    CollectObjects cb;
    cb.found.swap(im->queryScratch);
    cb.found.clear();
    im->broadphase.aabbTest(c - r, c + r, cb);
    for (const btCollisionObject* o : cb.found) {
        auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
        if (!tag) continue;
        if (tag->isBody) {
            // A body is one broadphase object for all its solids, so each is tested on its own and
            // several can be reported. Triggers riding on a body have their own objects and take
            // the other branch.
            for (ColliderProxy* p : static_cast<const BodyProxy*>(tag)->solids)
                if (Accepts(p, layerMask, seeTriggers) && TouchesSphere(p, c, radius)) out.push_back(p->owner);
        } else {
            auto* p = static_cast<const ColliderProxy*>(tag);
            if (Accepts(p, layerMask, seeTriggers) && TouchesSphere(p, c, radius)) out.push_back(p->owner);
        }
    }
    cb.found.swap(im->queryScratch);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
    return static_cast<int>(out.size());
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(position, radius, out, layerMask, triggers);
    return out;
}

namespace {

struct ClosestRay : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool triggers = true;
    ColliderProxy* hit = nullptr;
    btVector3 normal;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 means the
        // body's shape is used directly.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = PhysicsWorldImpl::Resolve(r.m_collisionObject, child);
        // Returning the old fraction leaves the ray at its present length, so a refused collider
        // does not hide what lies behind it.
        if (!Accepts(p, mask, triggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = p;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* im = CurrentWorld();
    Vector3 dir = direction.normalized();
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // The negated comparison refuses a NaN distance as well as zero and negative ones. On each
    // false return, hit is left as the caller had it.
    if (!im || !finite(origin) || !finite(dir) || dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    im->PrepareQuery();
    // Bullet needs a finite end point, so an endless ray is cut at 1e6 units. The fraction is of
    // this length: 0.25 of 40 gives a distance of 10.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb;
    cb.mask = layerMask;
    cb.triggers = SeesTriggers(triggers);
    im->world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    float f = cb.m_closestHitFraction;
    hit.distance = f * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).normalized();
    hit.collider = cb.hit->owner;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Of(Scene::Current(), false)) w->SyncTransforms();
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
