/*
 * Gives each enemy kind a text name and registers a selector's two fields by name, so that
 * reflection can reach them.
 */
#include "game/characters/EnemyCharacterSelector.h"

#include "engine/data/Reflect.h"
#include "game/characters/EnemyCharacter.h"

FW_REFLECT_ENUM(EnemyType) {
    // Each name is tied to its enumerator by hand, so a kind added to EnemyType needs its own
    // entry here.
    type.Value("Goblin_1", EnemyType::Goblin_1)
        .Value("Goblin_2", EnemyType::Goblin_2)
        .Value("Goblin_3", EnemyType::Goblin_3)
        .Value("Goblin_4", EnemyType::Goblin_4)
        .Value("Warrior_1", EnemyType::Warrior_1)
        .Value("Warrior_2", EnemyType::Warrior_2)
        .Value("Warrior_3", EnemyType::Warrior_3)
        .Value("Warrior_4", EnemyType::Warrior_4)
        .Value("Boss_1", EnemyType::Boss_1)
        .Value("Boss_2", EnemyType::Boss_2)
        .Value("Boss_3", EnemyType::Boss_3);
}

FW_REFLECT(EnemyCharacterSelector) {
    type.Field("section", &EnemyCharacterSelector::section).Field("character", &EnemyCharacterSelector::character);
}
