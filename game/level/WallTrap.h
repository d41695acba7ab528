#pragma once
#include "game/level/Trap.h"

/// A wall in the way: hits its victim with the trap's damage, bursts in
/// smoke and breaks into pieces.
class WallTrap : public Trap {
    FW_REFLECTED;

public:
    void Awake() override;
    void Use(Character* character) override;
};
