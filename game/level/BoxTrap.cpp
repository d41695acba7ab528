/*
 * Shows the box intact on Awake and breaks it apart in smoke on Use, adding no attack effect here.
 */
#include "game/level/BoxTrap.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"

void BoxTrap::Awake() {
    Trap::Awake();
    ShowIntact();
}

void BoxTrap::Use(Character* character) {
    Debug::Log("Box Trap Use");
    BreakApart(character, VFXType::Explosion_Smoke);
}

FW_REFLECT(BoxTrap) { type.Base<Trap>(); }
