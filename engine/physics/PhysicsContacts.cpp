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

Vector3 VelocityOf(const ColliderProxy* p) { return p->body ? p->body->preStepVelocity : Vector3(); }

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
    if (b->solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size()) return b->solids[childIndex];
    return b->solids[0];
}

void PhysicsWorldImpl::CollectPairs() {
    scratchPairs.clear();
    scratchIndex.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Points of one manifold nearly always belong to one collider pair:
        // look the record up once for a run of points.
        ColliderProxy* last0 = nullptr;
        ColliderProxy* last1 = nullptr;
        PairRecord* r = nullptr;
        bool swap = false;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* c0 = Resolve(o0, pt.m_index0);
            ColliderProxy* c1 = Resolve(o1, pt.m_index1);
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                r = nullptr;
                if (!c0 || !c1 || c0 == c1) continue;
                bool trigger = c0->appliedTrigger || c1->appliedTrigger;
                if (!trigger) {
                    // Collision callbacks need a dynamic body on one side.
                    bool dyn0 = c0->body && !c0->body->kinematic, dyn1 = c1->body && !c1->body->kinematic;
                    if (!dyn0 && !dyn1) continue;
                }
                swap = c1->serial < c0->serial;
                ColliderProxy* a = swap ? c1 : c0;
                ColliderProxy* b = swap ? c0 : c1;
                PairKey key{a->serial, b->serial, trigger};
                auto [it, fresh] = scratchIndex.emplace(key, scratchPairs.size());
                if (fresh) {
                    PairRecord& nr = scratchPairs.emplace_back();
                    nr.key = key;
                    nr.a = a;
                    nr.b = b;
                    nr.idA = a->owner->GetInstanceID();
                    nr.idB = b->owner->GetInstanceID();
                    nr.relativeVelocity = VelocityOf(b) - VelocityOf(a);
                    auto prev = pairIndex.find(key);
                    nr.was = prev != pairIndex.end() && pairs[prev->second].touching;
                }
                r = &scratchPairs[it->second];
            }
            if (!r) continue;
            float d = pt.getDistance();
            r->minDistance = std::min(r->minDistance, d);
            // Contact details only matter for a pair that may enter now.
            if (!r->was && !r->key.trigger && r->contacts.size() < kMaxContacts) {
                // Bullet's normal points from body1 toward body0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                if (swap) normal = -normal;
                Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                r->contacts.push_back({point, normal, d});
            }
        }
    }

    // Keep what touches; compare with the last step. Records that do not
    // touch stay in the list, marked, so that no second map is built.
    events.clear();
    touchingCount = 0;
    for (PairRecord& r : scratchPairs) {
        bool was = r.was;
        r.touching = was || r.minDistance <= kTouchDistance;
        if (!r.touching) continue;
        ++touchingCount;
        if (!was) {
            PhysicsEvent e;
            e.kind = r.key.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter;
            e.idA = r.idA;
            e.idB = r.idB;
            e.serialA = r.key.a;
            e.serialB = r.key.b;
            e.relativeVelocity = r.relativeVelocity;
            e.contacts = std::move(r.contacts);
            events.push_back(std::move(e));
        }
    }
    for (PairRecord& r : pairs) {
        if (!r.touching || !r.key.trigger) continue;
        auto now = scratchIndex.find(r.key);
        if (now != scratchIndex.end() && scratchPairs[now->second].touching) continue;
        PhysicsEvent e;
        e.kind = PhysicsEvent::Kind::TriggerExit;
        e.idA = r.idA;
        e.idB = r.idB;
        e.serialA = r.key.a;
        e.serialB = r.key.b;
        events.push_back(std::move(e));
    }
    pairs.swap(scratchPairs);
    pairIndex.swap(scratchIndex);
}

void PhysicsWorldImpl::Deliver(const PhysicsEvent& e, bool sideA) {
    ObjectId selfId = sideA ? e.idA : e.idB, otherId = sideA ? e.idB : e.idA;
    uint64_t selfSerial = sideA ? e.serialA : e.serialB, otherSerial = sideA ? e.serialB : e.serialA;
    Collider* self = Alive(selfId, selfSerial);
    Collider* other = Alive(otherId, otherSerial);
    if (!self || !other) return;

    // Receivers: the collider's object, then its body's object.
    std::vector<ObjectId> receivers;
    std::vector<Behaviour*> found;
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (BodyProxy* b = self->_proxy->body)
        if (b->owner->gameObject() != objects[0]) objects[1] = b->owner->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        found.clear();
        go->GetComponents<Behaviour>(found);
        for (Behaviour* bh : found) receivers.push_back(bh->GetInstanceID());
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
                Collision col;
                col.collider = other;
                BodyProxy* ob = other->_proxy->body;
                col.rigidbody = ob ? ob->owner : nullptr;
                col.gameObject = ob ? ob->owner->gameObject() : other->gameObject();
                col.transform = col.gameObject->transform();
                col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
                col.contacts.reserve(e.contacts.size());
                for (const ContactData& c : e.contacts)
                    col.contacts.push_back({c.point, sideA ? c.normal : -c.normal, c.distance, self, other});
                bh->OnCollisionEnter(col);
                break;
            }
        }
    }
}

void PhysicsWorldImpl::Dispatch() {
    if (events.empty()) return;
    // Handlers may step nothing here, but they may add or remove colliders;
    // the event list is ours alone during the loop.
    std::vector<PhysicsEvent> list;
    list.swap(events);
    for (const PhysicsEvent& e : list) {
        Deliver(e, true);
        Deliver(e, false);
    }
}
