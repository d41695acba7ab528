// Contacts after each step: touching pairs from Bullet's manifolds,
// compared with the last step's, turned into enter/exit callbacks.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// A new pair needs the shapes to touch (within this); a pair that already
// touched stays while Bullet keeps any point for it, so that resting
// contacts do not flicker in and out.
constexpr float kTouchDistance = 1e-3f;
constexpr size_t kMaxContacts = 8;

/// The collider behind a Bullet object that holds one shape (static
/// geometry, a trigger, a body with one solid), without reading a body's
/// solid itself; false for a compound body.
bool SoleSide(const btCollisionObject* o, PhysicsWorldImpl::PairSide& side) {
    auto* tag = static_cast<PhysicsTag*>(o->getUserPointer());
    if (!tag) return true;
    if (!tag->isBody) {
        side = PhysicsWorldImpl::SideOf(static_cast<ColliderProxy*>(tag));
        return true;
    }
    auto* b = static_cast<BodyProxy*>(tag);
    if (b->solidCount > 1) return false;
    side.proxy = b->firstSolid;
    side.serial = b->firstSerial;
    side.body = b;
    side.trigger = false;  // solids of a body are no triggers
    return true;
}

}  // namespace

Collider* PhysicsWorldImpl::Alive(ObjectId id, uint64_t serial) {
    auto* c = static_cast<Collider*>(ObjectTable::Resolve(id));
    if (!c || !c->_proxy || c->_proxy->serial != serial || IsGoingAway(c)) return nullptr;
    return c;
}

ColliderProxy* PhysicsWorldImpl::Resolve(const btCollisionObject* o, int childIndex) {
    auto* tag = static_cast<PhysicsTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (!tag->isBody) return static_cast<ColliderProxy*>(tag);
    BodyProxy* b = static_cast<BodyProxy*>(tag);
    if (childIndex > 0 && static_cast<size_t>(childIndex) < b->solidCount) return b->solids[childIndex];
    return b->firstSolid;
}

PhysicsWorldImpl::PairSide PhysicsWorldImpl::SideOf(ColliderProxy* c) {
    PairSide side;
    if (!c) return side;
    side.proxy = c;
    side.serial = c->serial;
    side.body = c->body;
    side.trigger = c->appliedTrigger;
    return side;
}

PairRecord* PhysicsWorldImpl::SightPair(const PairSide& s0, const PairSide& s1, bool& swap, uint32_t& hint) {
    if (!s0.proxy || !s1.proxy || s0.proxy == s1.proxy) return nullptr;
    bool trigger = s0.trigger || s1.trigger;
    if (!trigger) {
        // Collision callbacks need a dynamic body on one side.
        bool dyn0 = s0.body && !s0.body->kinematic, dyn1 = s1.body && !s1.body->kinematic;
        if (!dyn0 && !dyn1) return nullptr;
    }
    swap = s1.serial < s0.serial;
    const PairSide& a = swap ? s1 : s0;
    const PairSide& b = swap ? s0 : s1;
    bool first = false;
    PairRecord& r = pairs.Sight(PairKey{a.serial, b.serial, trigger}, first, hint);
    if (!r.idA.valid()) {
        r.idA = a.proxy->owner->GetInstanceID();
        r.idB = b.proxy->owner->GetInstanceID();
    }
    if (first && !r.was) {
        auto velocity = [](const PairSide& s) { return s.body ? s.body->preStepVelocity : Vector3(); };
        r.relativeVelocity = velocity(b) - velocity(a);
        r.minDistance = 1e30f;
        r.contactsAt = PairRecord::kNoContacts;
        r.contactCount = 0;
    }
    return &r;
}

void PhysicsWorldImpl::AddContact(PairRecord& r, const btManifoldPoint& pt, bool swap) {
    float d = pt.getDistance();
    r.minDistance = std::min(r.minDistance, d);
    // Contact details only matter for a pair that may enter now.
    if (r.key.trigger || r.contactCount >= kMaxContacts) return;
    if (r.contactsAt == PairRecord::kNoContacts) {
        // The list only grows (to the most places a step has needed), so
        // that a steady scene allocates nothing here.
        if (contactsUsed + kMaxContacts > contacts.size()) contacts.resize(contactsUsed + kMaxContacts);
        r.contactsAt = static_cast<uint32_t>(contactsUsed);
        contactsUsed += kMaxContacts;
    }
    // Bullet's normal points from body1 toward body0.
    Vector3 normal = FromBt(pt.m_normalWorldOnB);
    if (swap) normal = -normal;
    Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    contacts[r.contactsAt + r.contactCount++] = {point, normal, d};
}

void PhysicsWorldImpl::CollectPairs() {
    pairs.BeginStep();
    contactsUsed = 0;
    int count = dispatcher.getNumManifolds();
    // A manifold mostly keeps its place from step to step, and so its pair
    // record: look there first.
    manifoldHints.resize(static_cast<size_t>(count), PairIndex::kNone);
    for (int i = 0; i < count; ++i) {
        uint32_t& hint = manifoldHints[static_cast<size_t>(i)];
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool swap = false;
        PairSide s0, s1;
        if (SoleSide(o0, s0) && SoleSide(o1, s1)) {
            // One pair for all points; one that touched already needs no
            // more than being seen.
            PairRecord* r = SightPair(s0, s1, swap, hint);
            if (!r || r->was) continue;
            for (int k = 0; k < n; ++k) AddContact(*r, m->getContactPoint(k), swap);
            continue;
        }
        // A compound body: points of one manifold nearly always belong to
        // one collider pair; look the record up once for a run of points.
        ColliderProxy* last0 = nullptr;
        ColliderProxy* last1 = nullptr;
        PairRecord* r = nullptr;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* c0 = Resolve(o0, pt.m_index0);
            ColliderProxy* c1 = Resolve(o1, pt.m_index1);
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                r = SightPair(SideOf(c0), SideOf(c1), swap, hint);
            }
            if (r && !r->was) AddContact(*r, pt, swap);
        }
    }

    // Compare with the last step: enters in the order the pairs were first
    // seen, then exits in the last step's order.
    events.clear();
    touchingCount = 0;
    for (uint32_t index : pairs.seen()) {
        PairRecord& r = pairs[index];
        r.touching = r.was || r.minDistance <= kTouchDistance;
        if (!r.touching) continue;
        ++touchingCount;
        if (r.was) continue;
        PhysicsEvent e;
        e.kind = r.key.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter;
        e.idA = r.idA;
        e.idB = r.idB;
        e.serialA = r.key.a;
        e.serialB = r.key.b;
        e.relativeVelocity = r.relativeVelocity;
        e.contactsAt = r.contactsAt;
        e.contactCount = r.contactCount;
        events.push_back(e);
    }
    if (pairs.AllSeen()) {
        pairs.EndStep();
        return;  // nothing ended
    }
    for (uint32_t index : pairs.lastSeen()) {
        PairRecord& r = pairs[index];
        if (pairs.SeenNow(r) || !r.touching || !r.key.trigger) continue;
        PhysicsEvent e;
        e.kind = PhysicsEvent::Kind::TriggerExit;
        e.idA = r.idA;
        e.idB = r.idB;
        e.serialA = r.key.a;
        e.serialB = r.key.b;
        events.push_back(e);
    }
    pairs.EndStep();
}

void PhysicsWorldImpl::Deliver(const PhysicsEvent& e, bool sideA) {
    ObjectId selfId = sideA ? e.idA : e.idB, otherId = sideA ? e.idB : e.idA;
    uint64_t selfSerial = sideA ? e.serialA : e.serialB, otherSerial = sideA ? e.serialB : e.serialA;
    Collider* self = Alive(selfId, selfSerial);
    Collider* other = Alive(otherId, otherSerial);
    if (!self || !other) return;

    // Receivers: the collider's object, then its body's object, as they
    // are now (a handler may add or remove behaviours).
    std::vector<ObjectId>& receivers = deliveryReceivers;
    receivers.clear();
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (BodyProxy* b = self->_proxy->body)
        if (b->owner->gameObject() != objects[0]) objects[1] = b->owner->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        deliveryFound.clear();
        go->GetComponents<Behaviour>(deliveryFound);
        for (Behaviour* bh : deliveryFound) receivers.push_back(bh->GetInstanceID());
    }

    for (ObjectId id : receivers) {
        // Anything a handler did may have switched either side off.
        self = Alive(selfId, selfSerial);
        other = Alive(otherId, otherSerial);
        if (!self || !other) return;
        auto* bh = static_cast<Behaviour*>(ObjectTable::Resolve(id));
        if (!bh || bh->IsDestroyRequested()) continue;
        switch (e.kind) {
            case PhysicsEvent::Kind::TriggerEnter: bh->OnTriggerEnter(*other); break;
            case PhysicsEvent::Kind::TriggerExit: bh->OnTriggerExit(*other); break;
            case PhysicsEvent::Kind::CollisionEnter: {
                // Made anew for each handler, in a list whose memory stays.
                Collision& col = deliveryCollision;
                col.collider = other;
                BodyProxy* ob = other->_proxy->body;
                col.rigidbody = ob ? ob->owner : nullptr;
                col.gameObject = ob ? ob->owner->gameObject() : other->gameObject();
                col.transform = col.gameObject->transform();
                col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
                col.contacts.clear();
                for (uint32_t k = 0; k < e.contactCount; ++k) {
                    const ContactData& c = contacts[e.contactsAt + k];
                    col.contacts.push_back({c.point, sideA ? c.normal : -c.normal, c.distance, self, other});
                }
                bh->OnCollisionEnter(col);
                break;
            }
        }
    }
}

void PhysicsWorldImpl::Dispatch() {
    // Handlers may add or remove colliders, which leaves the events and
    // their points alone; only the next step collects anew. By index, as
    // nothing is added to the list meanwhile.
    for (size_t i = 0; i < events.size(); ++i) {
        Deliver(events[i], true);
        Deliver(events[i], false);
    }
}
