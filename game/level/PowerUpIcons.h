#pragma once
#include <memory>
#include <string>

#include "game/level/PowerUpType.h"

class Texture2D;

/// The icons of the 21 power-up kinds, registered the first time one is
/// asked for as textures named "PowerUps/<Kind>" and each drawn from shapes
/// when it is first shown or read
/// ("PowerUps/FireArrows"), so that data assets and templates name them.
/// Each is a round badge in the kind's colour with a light symbol on it:
/// arrow counts blue, damage and rate orange, health red and green, the
/// elements in their own colours, arrow tricks violet, the level gold.
struct PowerUpIcons {
    /// Pixels per side of every icon.
    static constexpr int kSize = 128;

    /// Registers all icons once (each is drawn on its first use); later calls do nothing.
    static void RegisterAll();
    /// The registered name of a kind's icon ("" for Random and values out of range).
    static std::string NameOf(PowerUpType type);
    /// The kind's icon (null for Random and values out of range).
    static std::shared_ptr<Texture2D> Get(PowerUpType type);
};
