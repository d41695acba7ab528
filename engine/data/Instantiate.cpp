/*
 * Copies a GameObject with its subtree, places the copy and hands it to a scene. The public
 * overloads differ only in the parent, position and rotation they pass to Copy, each with a fresh
 * CopyMap. That map ties originals to their copies: RemapReferences works from it, and
 * InstantiateComponent uses it afterwards to find the matching component.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/data/ObjectCopy.h"
#include "engine/scene/Scene.h"

namespace {

// Builds the copy in a dormant scene (no hooks yet), remaps its references,
// places it, then moves it into its scene, where it wakes.
GameObject* Copy(const GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                 CopyMap& map) {
    if (!original) {
        Debug::Log("Instantiate: the original object is null");
        return nullptr;
    }
    if (original->IsDestroyRequested()) {
        Debug::Log(Format("Instantiate: '{0}' is being destroyed", Quote(original->name)));
        return nullptr;
    }
    Scene* target = parent ? parent->gameObject()->scene() : Scene::Current();
    // Also reached when the parent itself has no scene.
    if (!target) target = Scene::Detached();

    GameObject* copy = CopyTree(original, *Scene::Detached(), nullptr, map);
    // Needs the map of the finished tree, and must come before Adopt, or Awake would see
    // references that still point into the original.
    RemapReferences(map);

    Transform* t = copy->transform();
    // False only for a parent without position or rotation, where the original's local placement
    // is kept.
    bool worldPlacement = position || rotation || !parent;
    if (position) {
        t->SetLocalPosition(*position);
    } else if (!parent) {
        // The copy has no parent yet, so local equals world here. An original at local x 1 under
        // an unrotated, unscaled parent at x 5 gives a copy at x 6.
        t->SetLocalPosition(original->transform()->position());
    }
    if (rotation) {
        t->SetLocalRotation(*rotation);
    } else if (!parent) {
        t->SetLocalRotation(original->transform()->rotation());
    }
    target->Adopt(copy, parent, worldPlacement);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original) {
    CopyMap map;
    return Copy(original, nullptr, nullptr, nullptr, map);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    CopyMap map;
    return Copy(original, parent, nullptr, nullptr, map);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation) {
    CopyMap map;
    return Copy(original, nullptr, &position, &rotation, map);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, Vector3 position, Quaternion rotation) {
    CopyMap map;
    return Copy(original, parent, &position, &rotation, map);
}

Component* InstantiateComponent(const Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    if (!original) {
        Debug::Log("Instantiate: the original component is null");
        return nullptr;
    }
    CopyMap map;
    GameObject* copy = Copy(original->gameObject(), parent, position, rotation, map);
    if (!copy) return nullptr;
    // The map is keyed by the originals; a component without an entry gives null.
    auto it = map.find(original);
    return it == map.end() ? nullptr : static_cast<Component*>(it->second);
}
