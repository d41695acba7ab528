#pragma once
#include <string>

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

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* _gameObject = nullptr;
};
