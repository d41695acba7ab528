/*
 * Registers UI_ImageMask for reflection with Image as its base type.
 */
#include "game/ui/UI_ImageMask.h"

#include "engine/data/Reflect.h"

FW_REFLECT(UI_ImageMask) { type.Base<Image>(); }
