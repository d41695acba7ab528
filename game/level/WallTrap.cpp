/*
 * Starts whole; on use, breaks against the character through the base trap's call, logging first.
 */
#include "game/level/WallTrap.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"

void WallTrap::Awake() {
    Trap::Awake();
    ShowIntact();
}

void WallTrap::Use(Character* character) {
    Debug::Log("Wall Trap Use");
    BreakApart(character, VFXType::Explosion_Smoke);
}

FW_REFLECT(WallTrap) { type.Base<Trap>(); }
