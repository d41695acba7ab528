/*
 * Hands the dash to the user's AbilityController with the authored curve and duration; the target
 * argument is ignored, and without a controller the call does nothing.
 */
#include "game/abilities/DashAbility.h"

#include "engine/data/Reflect.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void DashAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr)
        ctrl->Dash(abilityData, dashCurve, dashDuration);
}

FW_REFLECT(DashAbility) {
    type.Base<Ability>().Field("dashCurve", &DashAbility::dashCurve).Field("dashDuration", &DashAbility::dashDuration);
}
