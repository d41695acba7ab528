#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"

namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names;
    static bool filled = false;
    if (!filled) {
        filled = true;
        names[0] = "Default";
        names[1] = "Player";
        names[2] = "Enemy";
        names[3] = "Wall";
        names[4] = "Projectile";
        names[5] = "Crashed";
    }
    return names;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::Log(Format("LayerMask: no layer named '{0}'", std::string(n)));
            continue;
        }
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::Log(Format("LayerMask: layer index {0} is outside 0..31", layer));
        return false;
    }
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Debug::Log(Format("LayerMask: layer name '{0}' is already used by layer {1}", std::string(name), existing));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
    names[1] = "Player";
    names[2] = "Enemy";
    names[3] = "Wall";
    names[4] = "Projectile";
    names[5] = "Crashed";
}
