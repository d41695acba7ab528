#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/scene/Component.h"

class Collider;
struct Collision;
class Scene;

/// A component with an enabled switch and the engine's hooks, called in
/// this order: Awake (once, when its object is first active), OnEnable,
/// Start (once, before its first Update), then each frame FixedUpdate (per
/// physics step), Update, timed sequences, LateUpdate. OnDisable when it or
/// its object stops being active, OnDestroy when destroyed (if it woke).
/// What a hook may do to objects around it: docs/engine.md.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy of a scene.
    bool isActiveAndEnabled() const { return _live; }

    /// Runs the sequence at once up to its first wait, then on later frames.
    /// Fails with a log line when the object is not active.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, called after a physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}

protected:
    Behaviour() = default;

private:
    friend class Scene;
    friend class GameObject;
    friend class CoroutineScheduler;

    // The per-frame hooks, as bits; the frame loop keeps one list per hook
    // and a behaviour joins only the lists of the hooks its type overrides.
    static constexpr uint8_t kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4;
    static constexpr uint8_t kAllHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
    static constexpr int kHookCount = 3;

    /// The per-frame hooks T overrides, read from the types of its member
    /// pointers: &T::Update has type void (Behaviour::*)() unless T or a
    /// class between declares its own. An override kept private or
    /// protected cannot be named here and counts as one.
    template <class T>
    static constexpr uint8_t OverriddenHooks() {
        using Own = void (Behaviour::*)();
        uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Own>; })
            hooks |= kHookFixedUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Own>; }) hooks |= kHookUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Own>; })
            hooks |= kHookLateUpdate;
        return hooks;
    }
    /// T overrides OnTriggerEnter or OnTriggerExit (read the same way).
    template <class T>
    static constexpr bool OverridesTriggerHooks() {
        using Own = void (Behaviour::*)(Collider&);
        return !requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Own>; } ||
               !requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Own>; };
    }

    /// Brings hooks in line with the object's state: Awake when first
    /// active, OnEnable/OnDisable when becoming live or not.
    void SyncState();

    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    bool _tearingDown = false;
    Scene* _liveScene = nullptr;       // whose hook lists hold it while live
    Scene* _startQueuedIn = nullptr;   // whose start queue holds it
    Scene* _coroutineScene = nullptr;  // whose scheduler runs its sequences (while it has any)
    // Set by GameObject::NewComponent; a behaviour made otherwise gets all
    // three (the base bodies are empty, so that costs time only).
    uint8_t _hooks = kAllHooks;
    /// Its type has trigger hooks (set with _hooks; true when unknown).
    bool _hearsTriggers = true;
    int _hookIndex[kHookCount] = {-1, -1, -1};  // slot in each of the scene's hook lists
    uint64_t _hookPass = 0;                     // the last hook pass that called it
    std::vector<uint64_t> _coroutineIds;
};
