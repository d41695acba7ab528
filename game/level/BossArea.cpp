#include "game/level/BossArea.h"

#include "engine/data/Reflect.h"

FW_REFLECT(BossArea) { type.Field("radius", &BossArea::radius); }
