#pragma once
// Builds object trees from template JSON (internal to engine/data).
//
//   { "id": "chest", "name": "Chest", "layer": "Default", "active": true,
//     "position": [0, 0, 40], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "ChestController", "id": "chestLogic", "hits": 10 } ],
//     "children": [ { ... },
//                   { "template": "Templates/Goblin_1", "position": [0, 0, 42],
//                     "override": { "CharacterData": { "level": 3 },
//                                   "Body/Bow/WeaponController": { "damage": 2 } } } ] }
//
// "id"s name objects (or components) for "#id" references of the same file.
// A "template" child is a copy of that template; its own keys then override
// the copy's root (name, placement, active, extra components and children),
// and "override" sets fields of the copy's components: the key is a
// component type, optionally after a child path of the copy. A copy's
// "palette": [[from, to], ...] swaps the colours of the copied meshes
// (exact matches; a "from" that matches none is reported), and a child
// with "under": "Bone/Path" is built under that descendant instead of the
// object itself (a helmet on a copied rig's head).
//
// Objects nest at most kMaxTemplateDepth levels (the root is level 1, a
// copied template counts with its own levels): a deeper object is left out
// with one problem line, and so is a template copy that would reach deeper.
#include "engine/data/FieldJson.h"

class Scene;

/// How deep objects of a template may nest.
inline constexpr int kMaxTemplateDepth = 256;

/// Builds j (and its subtree) in scene under parent. Null when j cannot
/// make an object (reported).
GameObject* BuildObject(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx, const std::string& path);
/// Builds a whole template file into scene and resolves its "#id"s.
GameObject* BuildTemplate(const Json& j, Scene& scene, LoadContext& ctx);
