/*
 * Registers the ability under its base's fields and adds none.
 */
#include "game/abilities/CloningAbility.h"

#include "engine/data/Reflect.h"

FW_REFLECT(CloningAbility) { type.Base<Ability>(); }
