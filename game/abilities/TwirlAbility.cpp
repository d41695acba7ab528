/*
 * Starts the spin through the user's AbilityController for the inherited timer, so spin and slot
 * length come from one value; Damage is the only field added.
 */
#include "game/abilities/TwirlAbility.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void TwirlAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    Debug::Log("TwirlAbility>OnUse");
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr)
        ctrl->Twirl(abilityData, timer, Damage);
}

FW_REFLECT(TwirlAbility) { type.Base<Ability>().Field("Damage", &TwirlAbility::Damage); }
