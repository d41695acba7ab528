#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

class GameObject;
class Transform;

/// A part of a game object. Components are created by
/// GameObject::AddComponent and live as long as their object.
class Component : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;

    /// A small number of the component's own (most derived) type, the same
    /// for every component of that type; given the first time it is asked.
    uint32_t typeId() const { return _typeId ? _typeId : AssignTypeId(); }

protected:
    Component() = default;

private:
    friend class GameObject;
    uint32_t AssignTypeId() const;
    GameObject* _gameObject = nullptr;
    mutable uint32_t _typeId = 0;
};

/// c as a T (T or a type derived from it), or null: what dynamic_cast
/// answers, worked out once per component type and then looked up by its
/// typeId (lookups by type run every frame).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (requires { static_cast<T*>(std::declval<Component*>()); }) {
        if (!c) return nullptr;
        // per type id: 0 not yet asked, 1 a T, 2 not a T
        static std::vector<uint8_t> answers;
        const uint32_t id = c->typeId();
        if (id >= answers.size()) answers.resize(id + 1, 0);
        uint8_t& answer = answers[id];
        if (answer == 0) answer = dynamic_cast<T*>(c) ? 1 : 2;
        return answer == 1 ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);  // an interface beside Component
    }
}
