#pragma once

/// Kinds of pooled visual effect. The value is also the index of the kind's
/// entry in the effect table.
enum class VFXType : int {
    Debuff_Fire = 0,
    Debuff_Ice = 1,
    Debuff_Void = 2,
    Debuff_Lighting = 3,
    Step_Trail = 4,
    Debuff_Stun = 5,
    Debuff_Bleeding = 6,
    Explosion_Smoke = 7,
    Explosion_SmokeFire = 8,
    Explosion_Fire = 9,
    Explosion_Ice = 10,
    Explosion_Lighting = 11,
    Explosion_Void = 12,
    Ability_Twirl = 13,
    Ability_JumpHit = 14,
    Ability_Heal = 15,
    Explosion_Meteor = 16,
    Ability_Dash = 17,
    Debuff_Poison = 18,
    Blast_Money = 19,
    Blast_Money_Big = 20,
    Buff_LevelUp = 21,
    Buff_Creep_Spawn = 22,
    Buff_PowerUp = 23,
    Impact_Arrow_Base = 24,
    Cast_Fire_Attack = 25,
    Cast_Poison_Attack = 26,
};

constexpr int kVFXTypeCount = 27;

/// The kind's name as written in data ("Debuff_Fire"), or null when out of range.
const char* VFXTypeName(VFXType type);

/// True for the kinds the game only attaches to a character for a while (the
/// debuff marks, the twirl and the dash): their effects loop until taken off.
/// Buff_LevelUp and Buff_PowerUp are also played free-standing, so they are
/// not counted here.
bool VFXTypeIsAttached(VFXType type);
