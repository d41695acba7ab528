#pragma once

/// Kinds of damage. The value indexes the damage slots of an AttackData;
/// every slot counts the same (there are no resistances).
enum class DamageType : int {
    Physical = 0,
    Fire = 1,
    Ice = 2,
    Lighting = 3,
    Void = 4,
    Poison = 5,
};

constexpr int kDamageTypeCount = 6;
