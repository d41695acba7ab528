/*
 * Gives the physics tests a recorder for callbacks and short helpers for building scenes. A test
 * creates objects with At, Box or Ball, attaches a ContactRecorder where needed, steps through the
 * base fixture and then reads the recorder's events and hits. Events keep the order of arrival as
 * plain strings, so whole histories can be compared at once; hits keep the details of collision
 * enters.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

/// Writes down every physics callback its object receives.
class ContactRecorder : public Behaviour {
public:
    struct Hit {
        std::string other;
        Vector3 normal;
        Vector3 point;
        Vector3 relativeVelocity;
        int contacts = 0;
        std::string gameObject;  // Collision.gameObject's name
        bool hasRigidbody = false;
        bool transformMatches = false;  // Collision.transform is gameObject's
        // True when the first contact's thisCollider sits on the recorder's own object and its
        // otherCollider is the one the callback names. It is false for a recorder on a body whose
        // collider sits on a child.
        bool thisColliderIsMine = false;
    };
    std::vector<std::string> events;  // "enter X", "exit X", "collide X"
    std::vector<Hit> hits;
    /// Also written here (for objects a test destroys).
    std::vector<std::string>* copy = nullptr;

    void Note(std::string e) {
        // The outside copy has to be made first, since e is moved from on the next line.
        if (copy) copy->push_back(e);
        events.push_back(std::move(e));
    }
    void OnTriggerEnter(Collider& other) override { Note("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.gameObject()->name); }
    void OnCollisionEnter(Collision& c) override {
        Note("collide " + c.collider->gameObject()->name);
        Hit h;
        h.other = c.collider->gameObject()->name;
        h.contacts = c.contactCount();
        // With no contacts, normal and point keep their defaults and thisColliderIsMine stays
        // false, so tests check contacts before trusting them.
        if (h.contacts > 0) {
            h.normal = c.GetContact(0).normal;
            h.point = c.GetContact(0).point;
        }
        h.relativeVelocity = c.relativeVelocity;
        h.gameObject = c.gameObject ? c.gameObject->name : "";
        h.hasRigidbody = c.rigidbody != nullptr;
        h.transformMatches = c.gameObject && c.transform == c.gameObject->transform();
        h.thisColliderIsMine = h.contacts > 0 && c.GetContact(0).thisCollider->gameObject() == gameObject() &&
                               c.GetContact(0).otherCollider == c.collider;
        hits.push_back(h);
    }
    int Count(const std::string& e) const {
        int n = 0;
        // Each exact match adds 1; "enter A" does not match "enter AB".
        for (auto& x : events) n += x == e;
        return n;
    }
};

class PhysicsFixture : public SceneFixture {
protected:
    GameObject* At(const char* name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = Create(name, parent);
        // Placed after parenting, so the position is set with the final parent in place.
        go->transform()->SetPosition(position);
        return go;
    }
    /// A static box (no body).
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* go = At(name, position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    /// A dynamic sphere without gravity.
    Rigidbody* Ball(const char* name, Vector3 position, float radius = 0.5f, bool gravity = false) {
        GameObject* go = At(name, position);
        go->AddComponent<SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<Rigidbody>();
        // Written in both cases, so the result does not depend on the component's default.
        rb->useGravity = gravity;
        return rb;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& list) {
        std::vector<std::string> out;
        // Keeps the query's order, and an object with two colliders in the list appears twice.
        for (Collider* c : list) out.push_back(c->gameObject()->name);
        return out;
    }
};
