#pragma once
// Reflection of sprite fields: JSON names the sprite ("UI/Circle"); an
// unknown name logs one line and leaves the field empty.
//
//   FW_REFLECT(UI_LevelProgressBar) { SpriteField(type, "_chestTarget", &UI_LevelProgressBar::_chestTarget); }
#include <memory>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/ui/Sprite.h"

/// The sprite named name, or null with a log line naming owner.
std::shared_ptr<Sprite> SpriteByName(const std::string& name, const char* owner);

/// Registers member (a std::shared_ptr<Sprite>) of T as a sprite field called name.
template <class T>
TypeBuilder<T>& SpriteField(TypeBuilder<T>& type, std::string name, std::shared_ptr<Sprite> T::*member) {
    return type.template Property<std::string>(
        std::move(name), [member](const T& o) { return Sprite::NameOf(o.*member); },
        [member](T& o, const std::string& n) { o.*member = SpriteByName(n, "sprite field"); });
}
