/*
 * Registers the marker type with reflection, without any fields.
 */
#include "game/level/TrapController.h"

#include "engine/data/Reflect.h"

FW_REFLECT(TrapController) {}
