/*
 * Starts a jump through the user's AbilityController, passing the slot's record with the authored
 * height curve and air time. The end hook only logs, so it changes no state when the jump is over.
 */
#include "game/abilities/JumpAbility.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void JumpAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    Debug::Log("JumpAbility>OnUse");
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr)
        ctrl->Jump(abilityData, jumpCurve, jumpDuration);
}

void JumpAbility::OnPostUse(Character*, Character*, AbilityData&, int) { Debug::Log("JumpAbility>OnPostUse"); }

FW_REFLECT(JumpAbility) {
    type.Base<Ability>().Field("jumpCurve", &JumpAbility::jumpCurve).Field("jumpDuration", &JumpAbility::jumpDuration);
}
