/*
 * Keeps one table that turns an object's id into its pointer, and decides how an object is
 * destroyed. The Object constructor takes a slot and the destructor gives it back, raising the
 * slot's generation so that ids handed out earlier resolve to null. Destroy leaves the work to the
 * object's live scene, DestroyImmediate tears down at once, and both refuse a Transform.
 */
#include "engine/scene/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

// Never freed: objects held by static holders unregister during exit.
Table& T() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& t = T();
    uint32_t index;
    if (!t.freeList.empty()) {
        // A reused slot keeps the generation Unregister left in it: an object at {5, 1} dies, the
        // next one to take slot 5 gets {5, 2}, and {5, 1} no longer matches.
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    ++t.live;
    return ObjectId{index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A second Unregister with the same id stops here; otherwise the index would enter the free
    // list twice and two objects would share a slot.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // generation 0 marks "never valid"; skip it on wrap-around
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

Object* ObjectTable::Resolve(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return T().live; }

Object::Object() : _id(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Unregister(_id); }

// ---- destruction (here because it needs the scene) ----
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

Scene* SceneOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? c->gameObject()->scene() : nullptr;
    return nullptr;
}

}  // namespace

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::Log("Destroying the Transform component is not allowed; destroy its game object instead");
        return;
    }
    Scene* scene = SceneOf(object);
    // Only a live scene's Step works through the destroy queue, so anything else goes now and the
    // delay is ignored.
    if (!scene || !scene->IsLive()) {
        DestroyImmediate(object);
        return;
    }
    scene->QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::Log("Destroying the Transform component is not allowed; destroy its game object instead");
        return;
    }
    Scene* scene = SceneOf(object);
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (scene) {
            scene->TearDown(go);
        } else {
            // Takes the object out of its parent's child list first, which would otherwise keep a
            // pointer to freed memory.
            go->transform()->Unlink();
            delete go;
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (scene) scene->TearDown(c);
    }
}
