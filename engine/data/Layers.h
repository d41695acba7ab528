#pragma once
#include <string>
#include <string_view>

/// Names of the physics layers as the data names them: "Default" = 0,
/// "Player", "Enemy", "Wall", "Projectile", "Crashed" after it.
struct Layers {
    static constexpr int kCount = 32;
    /// The layer of name, or -1 when there is none.
    static int NameToLayer(std::string_view name);
    /// Name of layer, or "" when it has none.
    static std::string LayerToName(int layer);
};
