/*
 * Connects colliders to the PhysicsWorld of their scene and answers geometry queries from the
 * proxy held there. Enabling registers the collider, and disabling or destroying it unregisters
 * it. The queries first flush a dirty proxy, so they see pending changes, and fall back to simple
 * answers when there is no proxy.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {
// Counts from 1 again in each game (see Scene::AddGameReset).
uint64_t g_nextCreationOrder = 1;
// The constant exists only so that its initialiser adds the reset callback at program start.
[[maybe_unused]] const bool kGameResetAdded = Scene::AddGameReset([] { g_nextCreationOrder = 1; });
}  // namespace

Collider::Collider() : _creationOrder(g_nextCreationOrder++) {}

Collider::~Collider() {
    if (_world) _world->Unregister(this);
}

void Collider::OnEnable() {
    if (_world) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()->scene())) w->Register(this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!_proxy) return nullptr;
    // The owning body may be out of date while the proxy is dirty, so the flush must come before
    // reading it.
    if (_proxy->dirty) PhysicsWorldImpl::Of(_world)->Flush();
    return _proxy->body ? _proxy->body->owner : nullptr;
}

Bounds Collider::bounds() const {
    if (!_proxy) return Bounds(transform()->position(), Vector3());
    if (_proxy->dirty) PhysicsWorldImpl::Of(_world)->Flush();
    btTransform frame = _proxy->WorldFrame();
    const btMatrix3x3& r = frame.getBasis();
    const ScaledShape& s = _proxy->scaled;
    btVector3 ext;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            btVector3 h = ToBt(s.halfExtents);
            // Projects the rotated half sizes onto each world axis. Half extents of 1 turned 45
            // degrees about y reach about 1.414 along x.
            for (int i = 0; i < 3; ++i) ext[i] = r[i].absolute().dot(h);
            break;
        }
        case ColliderShape::Kind::Sphere: ext = btVector3(s.radius, s.radius, s.radius); break;
        case ColliderShape::Kind::Capsule: {
            // The box encloses the inner segment, then grows by the radius: an upright capsule
            // with half segment 0.5 and radius 0.5 has extents 0.5, 1, 0.5.
            btVector3 axis = r.getColumn(s.axis).absolute() * s.halfSegment;
            ext = axis + btVector3(s.radius, s.radius, s.radius);
            break;
        }
    }
    Bounds b;
    b.center = FromBt(frame.getOrigin());
    b.extents = FromBt(ext);
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    if (!_proxy) return point;
    if (_proxy->dirty) PhysicsWorldImpl::Of(_world)->Flush();
    btTransform frame = _proxy->WorldFrame();
    // The search runs in the shape's own frame, so the point is taken into it and the result back
    // to world space.
    return FromBt(frame * ClosestOnShape(_proxy->scaled, frame.invXform(ToBt(point))));
}
