#pragma once
#include <string>

class GameObject;
class DataAsset;

/// Readable JSON of an object tree as the field table sees it: name, layer,
/// active, placement, every registered component with its fields, children.
/// References show as "@name" (objects and transforms) or "@name:Type"
/// (other components). For debugging.
std::string DumpObject(const GameObject* go);
/// The same for a data asset's fields.
std::string DumpAsset(const DataAsset* asset);
