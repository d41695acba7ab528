#pragma once
#include <cstdint>
#include <string>

#include "engine/data/DataAsset.h"
#include "game/combat/DamageType.h"

class AbilityData;
class Character;

/// Passive abilities are scheduled by the ability controller; active ones
/// are registered and counted, nothing more.
enum class AbilityType : int32_t { Passive = 0, Active = 1 };

/// A special ability of a figure (in practice a boss), an authored data
/// asset shared by every figure that lists it. OnUse starts the ability's
/// action on the user's AbilityController; the action reports its end
/// through AbilityData::OnPostUse, which calls OnPostUse here.
class Ability : public DataAsset {
public:
    std::string Description;
    /// Copied into the figure's record of the ability.
    DamageType damageType = DamageType::Physical;
    /// Above 0: a passive chance ability.
    float chance = 0.0f;
    /// Above 0: a passive timed ability with a slot of this many seconds.
    float timer = 0.0f;
    AbilityType abilityType = AbilityType::Passive;
    /// The key of the figure's record: the asset's file name ("JumpAbility"),
    /// set when loaded; assets made in code set it themselves.
    std::string name;

    /// Starts the ability of source against target.
    virtual void OnUse(Character* target, Character* source, AbilityData& abilityData, int level);
    /// Called when the ability's action has ended.
    virtual void OnPostUse(Character* target, Character* user, AbilityData& abilityData, int level);
    virtual std::string GetDescription() const { return Description; }

    void OnLoaded() override;
};
