#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

/// The scene singleton accessor: returns the cached instance, or finds the
/// one T in the current scene when the cache is empty or its object was
/// destroyed (or is marked for it: a level replaced in one frame hands out
/// the new level's), and caches it. A search that finds nothing is not
/// made again until the scenes change (Scene::structureVersion).
template <class T>
T* FindInstance(Ref<T>& cache) {
    if (T* t = cache.Get(); t && !t->IsDestroyRequested()) return t;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    static uint64_t missedAt = 0;  // the version of the last search that found none
    if (missedAt == Scene::structureVersion()) return nullptr;
    T* found = scene->FindObjectOfType<T>();
    cache = found;
    missedAt = found ? 0 : Scene::structureVersion();
    return found;
}
