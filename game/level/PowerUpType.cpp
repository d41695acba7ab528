/*
 * Holds the name and card text of every kind in one table and answers queries from it. The enum
 * value is the row index, so a new kind needs its row at the matching position and a higher
 * kPowerUpTypeCount. The same names are registered with reflection, so data and code agree on
 * them.
 */
#include "game/level/PowerUpType.h"

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"

namespace {
// The name is the key used in data, the text is what a player reads, and the two may differ:
// CharacterRicochet is titled "Enemy Ricochet".
struct Entry {
    const char* name;
    PowerUpText text;
};

constexpr Entry kEntries[kPowerUpTypeCount] = {
    {"Random", {"", ""}},
    {"FrontArrows", {"Front Arrows", "+1 front arrows"}},
    {"SideArrows", {"Side Arrows", "+1 to side arrows"}},
    {"AttackDamage", {"Attack Damage", "+2 to damage"}},
    {"AttackRate", {"Attack Rate", "increase attack rate"}},
    {"CriticalDamage", {"Critical Damage", "increase critical damage"}},
    {"CriticalDamageChance", {"Critical Damage Chance", "increase critical damage chance"}},
    {"IncreseHealth", {"Increse Max Health", "+50 to max health"}},
    {"HealthRecovery", {"Health Recovery", "recover 50 health"}},
    {"FireArrows", {"Fire Arrows", "add fire damage to arrows"}},
    {"IceArrows", {"Ice Arrows", "add ice damage to arrows"}},
    {"LightingArrows", {"Lighting Arrows", "add lighting damage to arrows"}},
    {"VoidArrows", {"Void Arrows", "add void damage to arrows"}},
    {"PoisonArrows", {"Poison Arrows", "add poison damage to arrows"}},
    {"KnockBack", {"Knock Back Arrows", "arrows can knock back enemies"}},
    {"Stun", {"Stun Arrows", "arrows can stun enemies"}},
    {"ObstacleRicochet", {"Obstacle Ricochet", "+1 to ricochet from walls"}},
    {"CharacterRicochet", {"Enemy Ricochet", "+1 to ricochet from enemies"}},
    {"Penentration", {"Enemy Penentration", "+1 to enemies penentration"}},
    {"Burst", {"Arrow Burst", "+1 arrow multiple shoot"}},
    {"AddLevel", {"Increase Level", "+1 to player level"}},
    {"HummingArrows", {"Arrow Tracking", "arrows can track enemies"}},
};

// An enum can hold any int after a cast, so both lookups check here before indexing the table.
bool InRange(PowerUpType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPowerUpTypeCount;
}
}  // namespace

const char* PowerUpTypeName(PowerUpType type) { return InRange(type) ? kEntries[static_cast<int>(type)].name : nullptr; }

PowerUpText PowerUpTypeText(PowerUpType type) {
    return InRange(type) ? kEntries[static_cast<int>(type)].text : PowerUpText{"", ""};
}

// The upper bound is exclusive, so passing the count, 22, makes 21 the highest result.
PowerUpType RandomPowerUpType() {
    // index 1 .. 21 of the declaration order; 0 is Random itself
    return static_cast<PowerUpType>(Random::Range(1, kPowerUpTypeCount));
}

// Random is registered too, so data can name it.
FW_REFLECT_ENUM(PowerUpType) {
    for (int i = 0; i < kPowerUpTypeCount; ++i) type.Value(kEntries[i].name, static_cast<PowerUpType>(i));
}
