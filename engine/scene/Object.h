#pragma once
#include <cstdint>
#include <functional>

/// Identity of a live engine object: a slot index and the generation the
/// slot had when the object took it. A destroyed object's slot moves to the
/// next generation, so every old id stops resolving.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const ObjectId& o) const { return index == o.index && generation == o.generation; }
    bool operator!=(const ObjectId& o) const { return !(*this == o); }
};

class Object;

/// The table behind every weak reference. Single-threaded like the rest of
/// the engine.
struct ObjectTable {
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    /// The object behind id, or null once it is gone.
    static Object* Resolve(ObjectId id);
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
    /// Objects alive right now (for leak checks in tests).
    static size_t LiveCount();
};

/// Base of game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceID() const { return _id; }

    /// Removes the object at the end of the frame (after delay seconds of
    /// game time when delay > 0). Destroying a game object takes its
    /// children and components with it. Objects outside any scene (template
    /// objects) go at once.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Removes the object now, running its OnDisable/OnDestroy hooks.
    static void DestroyImmediate(Object* object);

    /// Set once Destroy was called on it or on an object above it (for a
    /// component: on it, its object or above), for the rest of its life or
    /// until a move takes it out from under the destroyed object.
    bool IsDestroyRequested() const { return _destroyRequested || _destroyInherited; }

protected:
    friend class Scene;
    friend class GameObject;
    bool _destroyRequested = false;  // Destroy was called on this object itself
    bool _destroyInherited = false;  // its object or an object above reads as destroyed

private:
    ObjectId _id;
};

template <>
struct std::hash<ObjectId> {
    size_t operator()(const ObjectId& id) const noexcept {
        return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index);
    }
};
