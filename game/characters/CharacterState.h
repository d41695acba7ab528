#pragma once
#include <cstdint>

/// What a figure is doing; set through Character::SetState.
enum class CharacterState : int32_t { Idle = 0, Run = 1, Attack = 2, AttackMove = 3, Dead = 4 };
