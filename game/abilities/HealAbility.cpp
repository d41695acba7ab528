/*
 * Passes the heal to the user's AbilityController, which gets only the slot's record because the
 * asset has no tuning fields of its own; both hooks log their call.
 */
#include "game/abilities/HealAbility.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void HealAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    Debug::Log("HealAbility>OnUse");
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr) ctrl->Heal(abilityData);
}

void HealAbility::OnPostUse(Character*, Character*, AbilityData&, int) { Debug::Log("HealAbility>OnPostUse"); }

FW_REFLECT(HealAbility) { type.Base<Ability>(); }
