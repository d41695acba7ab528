#include "game/characters/Character.h"

#include "engine/data/Reflect.h"

FW_REFLECT(Character) { type.Field("isBoss", &Character::isBoss); }
