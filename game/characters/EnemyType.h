#pragma once
#include <cstdint>

/// The enemy kinds a level pairs with enemy figures (EnemyCharacterSelector).
enum class EnemyType : int32_t {
    Goblin_1 = 0,
    Goblin_2 = 1,
    Goblin_3 = 2,
    Goblin_4 = 3,
    Warrior_1 = 4,
    Warrior_2 = 5,
    Warrior_3 = 6,
    Warrior_4 = 7,
    Boss_1 = 8,
    Boss_2 = 9,
    Boss_3 = 10,
};
