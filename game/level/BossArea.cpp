/*
 * Makes the arena's radius and outline settings available to reflection.
 */
#include "game/level/BossArea.h"

#include "engine/data/Reflect.h"

FW_REFLECT(BossArea) {
    type.Field("Segments", &BossArea::Segments).Field("Color", &BossArea::Color).Field("radius", &BossArea::radius);
}
