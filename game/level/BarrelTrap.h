#pragma once
#include "game/level/Trap.h"

/// An explosive barrel: sets its victim and everything near it on fire (the
/// fire-explosion effect at the trap's level), bursts in flames and breaks
/// into pieces.
class BarrelTrap : public Trap {
    FW_REFLECTED;

public:
    void Awake() override;
    void Use(Character* character) override;
};
