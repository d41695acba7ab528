#pragma once
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;
class Component;
class Object;

/// Deep copies of objects: templates from Resources::Load, or any object of
/// a scene. Every registered component is copied field by field; references
/// that point into the original's subtree point to the matching copies,
/// others (to template roots, to objects elsewhere in the scene) are kept.
/// The copy goes into the parent's scene, or else the current live scene;
/// becoming part of a live scene runs Awake/OnEnable on it (after all of its
/// fields and references are set). A null original logs and returns null.

/// At the original's world placement, as a root.
GameObject* Instantiate(const GameObject* original);
/// Under parent, keeping the original's local placement.
GameObject* Instantiate(const GameObject* original, Transform* parent);
/// At a world position and rotation, as a root.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation);
/// Under parent, at a world position and rotation.
GameObject* Instantiate(const GameObject* original, Transform* parent, Vector3 position, Quaternion rotation);

/// Copies the original component's whole object and returns the copy's
/// matching component.
Component* InstantiateComponent(const Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation);

template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, nullptr, nullptr));
}
template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
T* Instantiate(const T* original, Transform* parent, Vector3 position, Quaternion rotation) {
    return static_cast<T*>(InstantiateComponent(original, parent, &position, &rotation));
}
template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation) {
    return static_cast<T*>(InstantiateComponent(original, nullptr, &position, &rotation));
}
