#pragma once

/// Kinds of power-up a gate can grant. Random never stays on a gate: a gate
/// set to it is given one of the 21 real kinds when its pair is set up.
enum class PowerUpType : int {
    Random = 0,
    FrontArrows = 1,
    SideArrows = 2,
    AttackDamage = 3,
    AttackRate = 4,
    CriticalDamage = 5,
    CriticalDamageChance = 6,
    IncreseHealth = 7,
    HealthRecovery = 8,
    FireArrows = 9,
    IceArrows = 10,
    LightingArrows = 11,
    VoidArrows = 12,
    PoisonArrows = 13,
    KnockBack = 14,
    Stun = 15,
    ObstacleRicochet = 16,
    CharacterRicochet = 17,
    Penentration = 18,
    Burst = 19,
    AddLevel = 20,
    HummingArrows = 21,
};

/// Values of PowerUpType, Random included.
constexpr int kPowerUpTypeCount = 22;

/// What the notification card says about a kind.
struct PowerUpText {
    const char* title;
    const char* text;
};

/// The kind's name as written in data ("FrontArrows"), or null when out of range.
const char* PowerUpTypeName(PowerUpType type);
/// Title and text of the kind's notification; empty strings for Random and
/// values out of range.
PowerUpText PowerUpTypeText(PowerUpType type);
/// One of the 21 real kinds, each equally likely (never Random).
PowerUpType RandomPowerUpType();
