/*
 * Forwards to the owning object; before attachment the transform is null and the name empty.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string kEmpty;
    return _gameObject ? _gameObject->name : kEmpty;
}
