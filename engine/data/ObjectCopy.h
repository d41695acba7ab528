#pragma once
// Field-by-field copying of object trees (Instantiate and nested templates).
#include <unordered_map>

#include "engine/data/Reflect.h"

class Scene;

/// Original object -> its copy (game objects, transforms, components).
using CopyMap = std::unordered_map<const Object*, Object*>;

/// Copies source's subtree into scene under parent (scene should be dormant
/// so that no hook runs before the references are remapped). Fills map.
GameObject* CopyTree(const GameObject* source, Scene& scene, Transform* parent, CopyMap& map);
/// Points every reference of the copies that names an original at its copy.
void RemapReferences(const CopyMap& map);
/// Copies all registered fields of type from source to target.
void CopyFields(const TypeInfo& type, void* target, const void* source);
