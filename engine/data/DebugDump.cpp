/*
 * Builds indented JSON from the registered fields of an object tree or a data asset. DumpTree
 * merges the object's own fields with its transform's, adds the other components, and calls itself
 * for each child.
 */
#include "engine/data/DebugDump.h"

#include "engine/data/FieldJson.h"

namespace {

Json DumpTree(const GameObject* go) {
    Json out = WriteFields(*TypeRegistry::GameObjectType(), go);
    Json placement = WriteFields(TypeOf<Transform>(), static_cast<const Component*>(go->transform()));
    // Placement keys go straight into the object's entry, and would replace a field of the same
    // name.
    for (auto it = placement.begin(); it != placement.end(); ++it) out[it.key()] = it.value();
    Json components = Json::array();
    for (const auto& c : go->components()) {
        // The transform's fields were merged above, so it is not listed again.
        if (c.get() == go->transform()) continue;
        const Component& component = *c;
        const TypeInfo* type = TypeRegistry::Of(component);
        Json entry = Json::object();
        // An unregistered component still appears, under its C++ type name and without fields.
        entry["type"] = type ? type->name : TypeRegistry::CppName(typeid(component));
        if (type) {
            Json fields = WriteFields(*type, static_cast<const Component*>(c.get()));
            for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
        }
        components.push_back(std::move(entry));
    }
    // Empty lists are left out to keep the dump short.
    if (!components.empty()) out["components"] = std::move(components);
    if (go->transform()->childCount() > 0) {
        Json children = Json::array();
        for (Transform* kid : go->transform()->children()) children.push_back(DumpTree(kid->gameObject()));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

std::string DumpObject(const GameObject* go) { return go ? DumpTree(go).dump(2) : "null"; }

std::string DumpAsset(const DataAsset* asset) {
    if (!asset) return "null";
    const TypeInfo* type = TypeRegistry::Of(*asset);
    // Without a registered type there is no field table to write from.
    if (!type) return "{}";
    Json out = Json::object();
    out["type"] = type->name;
    Json fields = WriteFields(*type, asset);
    for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
    return out.dump(2);
}
