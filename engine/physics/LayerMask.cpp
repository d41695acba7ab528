/*
 * Keeps one table of layer names for the whole program and translates between names, indices and
 * bit masks. The table is filled with the built-in names on first use; SetLayerName changes
 * entries and ResetLayerNames restores them. An empty string marks an unnamed layer, and a
 * nonempty name belongs to one layer at most.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

// The layers the game relies on, by their fixed indices.
void FillBuiltIn(NameTable& names) {
    // Clears all 32 entries first, so a reset also removes names added later.
    for (auto& n : names) n.clear();
    const char* builtIn[] = {"Default", "Player", "Enemy", "Wall", "Projectile", "Crashed"};
    for (size_t i = 0; i < std::size(builtIn); ++i) names[i] = builtIn[i];
}

NameTable& Names() {
    static NameTable names = [] {
        NameTable t;
        FillBuiltIn(t);
        return t;
    }();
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
        // Player is 1 and Enemy is 2, so naming both gives 2 | 4 = 6. The unsigned 1 keeps the
        // shift valid for layer 31.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer.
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
    // An empty name finds no layer here, so several layers can be cleared. Giving a layer the name
    // it already has is accepted.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Debug::Log(Format("LayerMask: layer name '{0}' is already used by layer {1}", std::string(name), existing));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() { FillBuiltIn(Names()); }
