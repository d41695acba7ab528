/*
 * Answers two questions about an effect kind: its name, from a table indexed by the enum value,
 * and whether it belongs to the attached group.
 */
#include "game/vfx/VFXType.h"

namespace {
// Must follow the enum's order, which is not grouped by prefix: Debuff_Poison is 18, between
// Ability_Dash and Blast_Money. Too few names would still compile and leave null pointers at the
// end.
constexpr const char* kNames[kVFXTypeCount] = {
    "Debuff_Fire",       "Debuff_Ice",         "Debuff_Void",      "Debuff_Lighting",   "Step_Trail",
    "Debuff_Stun",       "Debuff_Bleeding",    "Explosion_Smoke",  "Explosion_SmokeFire", "Explosion_Fire",
    "Explosion_Ice",     "Explosion_Lighting", "Explosion_Void",   "Ability_Twirl",     "Ability_JumpHit",
    "Ability_Heal",      "Explosion_Meteor",   "Ability_Dash",     "Debuff_Poison",     "Blast_Money",
    "Blast_Money_Big",   "Buff_LevelUp",       "Buff_Creep_Spawn", "Buff_PowerUp",      "Impact_Arrow_Base",
    "Cast_Fire_Attack",  "Cast_Poison_Attack",
};
}  // namespace

const char* VFXTypeName(VFXType type) {
    int i = static_cast<int>(type);
    return (i >= 0 && i < kVFXTypeCount) ? kNames[i] : nullptr;
}

bool VFXTypeIsAttached(VFXType type) {
    switch (type) {
        case VFXType::Debuff_Fire:
        case VFXType::Debuff_Ice:
        case VFXType::Debuff_Void:
        case VFXType::Debuff_Lighting:
        case VFXType::Debuff_Stun:
        case VFXType::Debuff_Bleeding:
        case VFXType::Debuff_Poison:
        case VFXType::Ability_Twirl:
        case VFXType::Ability_Dash: return true;
        // Kinds not listed, newly added ones and out-of-range values included, count as not
        // attached.
        default: return false;
    }
}
