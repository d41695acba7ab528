/*
 * Registers PowerUp for reflection, with no fields of its own.
 */
#include "game/level/PowerUp.h"

#include "engine/data/Reflect.h"

FW_REFLECT(PowerUp) {}
