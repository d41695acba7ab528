#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/characters/EnemyType.h"

class EnemyCharacter;

/// Pairs an enemy kind with an enemy figure (level data).
class EnemyCharacterSelector : public Behaviour {
public:
    EnemyType section = EnemyType::Goblin_1;
    Ref<EnemyCharacter> character;
};
