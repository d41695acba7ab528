/*
 * Looks up a component's transform and name through its object, with fallbacks when it has none,
 * and numbers component types on demand.
 */
#include "engine/scene/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/scene/GameObject.h"

uint32_t Component::AssignTypeId() const {
    static auto* ids = new std::unordered_map<std::type_index, uint32_t>;  // never freed: used at exit
    // Numbers start at 1 because 0 means unasked; emplace keeps a known type's number.
    _typeId = ids->emplace(typeid(*this), static_cast<uint32_t>(ids->size() + 1)).first->second;
    return _typeId;
}

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kEmpty;
    return _gameObject ? _gameObject->name : kEmpty;
}
