#pragma once
#include "game/characters/EnemyCharacter.h"
#include "game/core/LevelController.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/CombatFixture.h"

/// The battlefield of CombatFixture with enemies that think for themselves:
/// EnemyCharacters in the shared set, the archer known to the player
/// manager through a player controller, and a level object to put things
/// under.
class EnemyFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        controller = Create("PlayerController")->AddComponent<PlayerController>();
        playerManager->PlayerController = controller;
        level = Create("Level")->AddComponent<LevelController>();
        core->CurrentLevel = level;
    }

    struct EnemySetup {
        float health = 100.0f;
        int level = 1;
        float moveSpeed = 3.0f;
        float fovRadius = 10.0f;
        bool boss = false;
        /// Reach of its melee weapon (none: no weapon).
        float reach = 2.0f;
        bool armed = true;
        float weaponDamage = 5.0f;
    };

    /// An enemy standing at position, facing +z, in the shared set once enabled.
    EnemyCharacter* Foe(const char* name, Vector3 position, EnemySetup setup) {
        auto* e = Body<EnemyCharacter>(name, "Enemy", position, setup.health, setup.moveSpeed, setup.level);
        e->isBoss = setup.boss;
        e->fovRadius = setup.fovRadius;
        e->_enabledEnemiesDataSO = enemies;
        if (setup.armed) Arm(e, Weapon::WeaponType::Melee, setup.weaponDamage)->attackRadius = setup.reach;
        e->gameObject()->SetActive(true);
        return e;
    }
    EnemyCharacter* Foe(const char* name, Vector3 position) { return Foe(name, position, EnemySetup{}); }

    /// The archer at position, known to the player manager.
    PlayerCharacter* Archer(Vector3 position = Vector3::zero(), float health = 100.0f) {
        auto* p = static_cast<PlayerCharacter*>(Player(position, 0, health));
        controller->character = p;
        return p;
    }

    PlayerController* controller = nullptr;
    LevelController* level = nullptr;
};
