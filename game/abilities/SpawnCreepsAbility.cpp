/*
 * Asks the user's AbilityController for a creep and passes the rest time along. The template is
 * read through its Ref on each use, so an empty one reaches the controller as null.
 */
#include "game/abilities/SpawnCreepsAbility.h"

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"

void SpawnCreepsAbility::OnUse(Character*, Character* source, AbilityData& abilityData, int) {
    if (AbilityController* ctrl = source ? source->abilityController.Get() : nullptr)
        ctrl->SpawnCreeps(abilityData, creepTemplate.Get(), spawnDuration);
}

FW_REFLECT(SpawnCreepsAbility) {
    type.Base<Ability>()
        .Field("creepTemplate", &SpawnCreepsAbility::creepTemplate)
        .Field("spawnDuration", &SpawnCreepsAbility::spawnDuration);
}
