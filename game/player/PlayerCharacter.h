#pragma once
#include "game/characters/Character.h"

/// The archer figure, spawned per level under the player controller.
class PlayerCharacter : public Character {
public:
    bool AttackEnabled = true;
    bool MoveEnabled = true;
};
