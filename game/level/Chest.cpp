/*
 * Registers the component with an empty reflection table.
 */
#include "game/level/Chest.h"

#include "engine/data/Reflect.h"

FW_REFLECT(Chest) {}
