#include "engine/data/Layers.h"

namespace {

// Index = layer. Unnamed layers stay empty.
const char* const kNames[] = {"Default", "Player", "Enemy", "Wall", "Projectile", "Crashed"};
constexpr int kNamed = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < kNamed; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kNamed ? kNames[layer] : "";
}
