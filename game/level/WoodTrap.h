#pragma once
#include "game/level/Trap.h"

/// A wooden obstacle: bleeds its victim (the bleeding effect at the trap's
/// level) and shrinks away.
class WoodTrap : public Trap {
    FW_REFLECTED;

public:
    void Awake() override;
    void Use(Character* character) override;
};
