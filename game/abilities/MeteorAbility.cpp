/*
 * Starts the meteor through the user's AbilityController, passing the slot's record and the
 * authored fall time; the target argument goes unused. The end hook only logs and leaves the
 * record as it is.
 */
#include "game/abilities/MeteorAbility.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void MeteorAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    Debug::Log("MeteorAbility>OnUse");
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr)
        ctrl->Meteor(abilityData, meteorDuration);
}

void MeteorAbility::OnPostUse(Character*, Character*, AbilityData&, int) { Debug::Log("MeteorAbility>OnPostUse"); }

FW_REFLECT(MeteorAbility) { type.Base<Ability>().Field("meteorDuration", &MeteorAbility::meteorDuration); }
