#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/coroutine/CoroutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class Behaviour;

/// A part of the engine that runs beside the scene's objects (the physics
/// world, the render lists). The scene owns it and calls it at fixed points
/// of the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Once per fixed step, after every FixedUpdate (the physics step and its
    /// contact callbacks go here). Time::deltaTime is the fixed step.
    virtual void FixedStep(float dt) {}
    /// After LateUpdate, before destroyed objects are removed.
    virtual void EndOfFrame() {}
};

/// A world of game objects. A live scene runs the engine's hooks and the
/// frame loop; a dormant one only holds objects (template objects live in
/// one) and never calls a hook.
class Scene {
public:
    enum class Kind { Live, Dormant };

    explicit Scene(Kind kind = Kind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The live scene made last (null when there is none).
    static Scene* Current();
    /// A dormant scene for objects made while no live scene exists.
    static Scene* Detached();

    /// Settings of one game kept outside any scene (physics gravity and
    /// layers, render settings, ...): every live scene puts them back to
    /// their defaults when it is made, after time and input, so that each
    /// game starts clean. A module registers its reset once, from a static
    /// initialiser (the return value is for that).
    static bool AddGameReset(void (*reset)());

    bool IsLive() const { return _kind == Kind::Live; }
    /// True while the scene is being destroyed (its objects' last hooks run).
    bool IsBeingDestroyed() const { return _tearingDown; }

    /// A new active object, a root or under parent (local placement zero).
    GameObject* CreateGameObject(const std::string& name = "GameObject", Transform* parent = nullptr);
    /// Moves root (a root of any scene) into this scene, under parent when
    /// given. Hooks of the moved objects run as they become active here.
    void Adopt(GameObject* root, Transform* parent = nullptr, bool worldPositionStays = false);
    const std::vector<GameObject*>& roots() const { return _roots; }

    /// Runs one frame of unscaledDeltaTime seconds: input edges, Start,
    /// fixed steps (FixedUpdate + systems), Update, timed sequences,
    /// LateUpdate, end-of-frame systems, then deferred destruction. A frame
    /// longer than Time::maximumStepTime (scaled, capped at
    /// Time::maximumDeltaTime) runs as several equal steps of about that
    /// length, each all of the above, so that what moves in Update cannot
    /// jump over a trigger and a slow frame rate plays the game a fast one
    /// does.
    void Step(float unscaledDeltaTime);

    /// First component of type T on an active object (or any object when
    /// includeInactive), depth-first over the roots.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : _roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : _roots) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    /// Systems are owned by the scene and run in the order added.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Grows with every change that can change what FindObjectOfType finds
    /// in any scene (objects made, moved, switched on or off, marked for
    /// destruction or removed, components added or removed, scenes made or
    /// gone): a search that found nothing need not run again until it moves.
    static uint64_t structureVersion() { return s_structureVersion; }

    CoroutineScheduler& coroutines() { return _coroutines; }
    /// Behaviours live right now (for statistics and tests).
    size_t LiveBehaviourCount() const { return _liveCount; }

private:
    /// One step of the frame: unscaled and scaled seconds.
    void StepOnce(float unscaledDeltaTime, float scaledDeltaTime);

    friend class Object;
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    static void NoteStructureChange() { ++s_structureVersion; }
    inline static uint64_t s_structureVersion = 1;

    void AddLive(Behaviour* b);
    void RemoveLive(Behaviour* b);
    void QueueStart(Behaviour* b);
    void RunStarts();
    void CompactHookLists();
    /// Calls the hook on every started behaviour of its list.
    template <class Call>
    void RunHook(int list, Call call);
    void QueueDestroy(Object* object, float delay);
    void ProcessDestroys();
    /// OnDisable/OnDestroy for the subtree, then removal and deletion.
    void TearDown(GameObject* root);
    void TearDown(Component* component);

    Kind _kind;
    std::vector<GameObject*> _roots;
    // Live behaviours per per-frame hook (FixedUpdate, Update, LateUpdate),
    // in the order they became live; null slots until compacted.
    struct HookList {
        std::vector<Behaviour*> items;
        bool holes = false;
    };
    HookList _hookLists[3];
    size_t _liveCount = 0;
    std::vector<ObjectId> _startQueue;
    std::vector<ObjectId> _destroyQueue;
    struct Delayed {
        ObjectId id;
        double time;
    };
    std::vector<Delayed> _delayedDestroys;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    CoroutineScheduler _coroutines;
    double _fixedAccumulator = 0.0;
    bool _tearingDown = false;
};
