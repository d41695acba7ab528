#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Scene;
class Transform;

/// An object of the scene: name, layer, active flag, a Transform and its
/// components. Children are owned by their parent; roots by the scene (or,
/// for template objects outside any scene, by whoever made them).
class GameObject final : public Object {
public:
    ~GameObject() override;

    /// A new active object in parent's scene, or else the current scene (a
    /// dormant holder when there is none), under parent when given (local
    /// placement zero).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    std::string name;
    /// Physics layer index (see LayerMask for names).
    int layer = 0;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    void SetActive(bool value);
    bool activeSelf() const { return _activeSelf; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return _activeInHierarchy; }

    /// Adds a component of type T; on an active object in a scene its Awake
    /// and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = NewComponent<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// A new component, not yet on any object. A behaviour learns here which
    /// per-frame hooks its type overrides, so that the frame loop calls only
    /// those; the type registry makes components through this too.
    template <class T, class... Args>
    static std::unique_ptr<T> NewComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            c->Behaviour::_hooks = Behaviour::OverriddenHooks<T>();
            c->Behaviour::_hearsTriggers = Behaviour::OverridesTriggerHooks<T>();
        }
        return c;
    }
    /// Adds an already made component (reflection and copying use this).
    Component* AttachComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived), or null. An object marked for
    /// destruction still finds its own components while it exists, except
    /// one destroyed on its own.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    /// This object first, then its descendants depth-first; objects marked
    /// for destruction (and all below them) are skipped.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same, added to out (not cleared first): a list kept by the
    /// caller saves the allocation.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Some behaviour on it (enabled or not) has a trigger hook: the
    /// physics leaves out trigger pairs that nobody on either side hears.
    bool hearsTriggers() const { return _triggerHearers > 0; }
    /// Grows each time an object starts to hear triggers.
    static uint32_t triggerHearingVersion() { return s_triggerHearingVersion; }

private:
    friend class Scene;
    friend class Transform;
    friend class Object;
    friend class Behaviour;

    GameObject(Scene* scene, std::string name);

    /// Recomputes activeInHierarchy below (and including) this object and
    /// syncs the behaviours whose state changed. After a move to another
    /// scene (wholeSubtree) every behaviour below is synced: flags may be
    /// unchanged while the scene went from dormant to live.
    void RefreshActive(bool wholeSubtree = false);
    void SetSceneRecursive(Scene* scene);
    /// Takes the destroy mark of the parent (after a move or on creation).
    void InheritDestroyMark();
    /// Brings the marks of its components and descendants in line with its own.
    void PassDestroyMark();
    /// Calls visit on every component of this object and its descendants
    /// (depth-first); stops when visit returns false.
    bool VisitSubtree(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    bool VisitParents(const std::function<bool(Component*)>& visit) const;

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _tearingDown = false;  // being destroyed: hooks see it as inactive
    int _triggerHearers = 0;    // its behaviours with trigger hooks
    static inline uint32_t s_triggerHearingVersion = 0;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](Component* c) {
        found = ComponentAs<T>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    VisitSubtree(includeInactive, [&out](Component* c) {
        if (auto* t = ComponentAs<T>(c)) out.push_back(t);
        return true;
    });
}

template <class T>
T* GameObject::GetComponentInParent() const {
    T* found = nullptr;
    VisitParents([&](Component* c) {
        found = ComponentAs<T>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
