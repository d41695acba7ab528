/*
 * Registers the mask's showMaskGraphic flag with reflection under its own name.
 */
#include "engine/ui/Mask.h"

#include "engine/data/Reflect.h"

FW_REFLECT(Mask) { type.Field("showMaskGraphic", &Mask::showMaskGraphic); }
