/*
 * Gives a loaded ability asset its record key, registers its authored fields for reflection, and
 * supplies use hooks that do nothing until a derived ability overrides them.
 */
#include "game/abilities/Ability.h"

#include "engine/data/Reflect.h"

void Ability::OnUse(Character*, Character*, AbilityData&, int) {}
void Ability::OnPostUse(Character*, Character*, AbilityData&, int) {}

void Ability::OnLoaded() {
    if (!name.empty()) return;
    // For the path "Abilities/JumpAbility" the last slash is at index 9, so the name becomes
    // "JumpAbility".
    const std::string& path = assetName();
    const size_t slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

FW_REFLECT_ENUM(AbilityType) { type.Value("Passive", AbilityType::Passive).Value("Active", AbilityType::Active); }

FW_REFLECT(Ability) {
    type.Field("Description", &Ability::Description)
        .Field("damageType", &Ability::damageType)
        .Field("chance", &Ability::chance)
        .Field("timer", &Ability::timer)
        .Field("abilityType", &Ability::abilityType);
}
