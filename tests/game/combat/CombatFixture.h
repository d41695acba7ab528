#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponData.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "tests/game/GameFixture.h"

/// A small battlefield: the long-lived objects combat talks to (progress
/// store, tuning parameters, player manager, the effect pool and the shared
/// enemy set) and figures made in code, each a Character with its
/// CharacterData, a trigger capsule and a body without gravity, on the
/// "Player" or "Enemy" layer.
class CombatFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LayerMask::ResetLayerNames();
        Physics::ResetLayerCollisionMatrix();
        Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Projectile"), LayerMask::NameToLayer("Projectile"));
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());

        GameObject* world = Create("World");
        world->SetActive(false);
        data = GameObject::Create("GameData", world->transform())->AddComponent<GameData>();
        settings = GameObject::Create("GameSettings", world->transform())->AddComponent<GameSettings>();
        settings->playerParameters.projectileForwardLevel = 1;
        settings->playerParameters.projectileSpeed = 20.0f;
        settings->playerParameters.weaponRate = 0.5f;
        playerManager = GameObject::Create("PlayerManager", world->transform())->AddComponent<PlayerManager>();
        vfx = GameObject::Create("VFXManager", world->transform())->AddComponent<VFXManager>();
        vfx->VFXData = EffectTable();
        enemies = AssetRef<EnabledEnemiesDataSO>(std::make_shared<EnabledEnemiesDataSO>());
        // The flow controller only lends its enemy set here: it stays off.
        core = GameObject::Create("GameCore", world->transform())->AddComponent<GameCore>();
        core->SetEnabled(false);
        core->enabledEnemiesDataSO = enemies;
        world->SetActive(true);
    }
    void TearDown() override {
        GameFixture::TearDown();
        Resources::UnloadAll();
        LayerMask::ResetLayerNames();
        Physics::ResetLayerCollisionMatrix();
    }

    /// One plain template per effect kind, three copies each.
    AssetRef<VFXData> EffectTable() {
        auto table = std::make_shared<VFXData>();
        for (int i = 0; i < kVFXTypeCount; ++i) {
            const char* name = VFXTypeName(static_cast<VFXType>(i));
            table->Entries.push_back({name, templates.CreateGameObject(name), 3});
        }
        return AssetRef<VFXData>(table);
    }

    struct FigureSetup {
        float health = 100.0f;
        int damage = 0;
        float moveSpeed = 3.0f;
        int level = 1;
        bool player = false;
        bool boss = false;
        /// Joins the shared enemy set (enemies only).
        bool enlist = true;
        /// The figure's character bar object, if any.
        GameObject* bar = nullptr;
    };

    /// A figure of kind T (a Character) standing at position, still off: on
    /// layer, with a body without gravity, a trigger capsule reaching 0..2
    /// above its feet and CharacterData of health, moveSpeed and level.
    template <class T>
    T* Body(const char* name, const char* layer, Vector3 position, float health, float moveSpeed, int level) {
        GameObject* go = Create(name);
        go->SetActive(false);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform()->SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->constraints = kFreezeRotation;
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 0.4f;
        capsule->height = 2.0f;
        capsule->center = Vector3(0, 1, 0);
        auto* stats = go->AddComponent<CharacterData>();
        stats->stats.health = health;
        stats->stats.moveSpeed = moveSpeed;
        stats->level = level;
        T* c = go->AddComponent<T>();
        c->_characterData = stats;
        c->_rigidbody = body;
        c->_collider = capsule;
        return c;
    }

    /// A figure standing at position (its capsule reaches 0..2 above it).
    Character* Figure(const char* name, Vector3 position, FigureSetup setup) {
        Character* c = setup.player
                           ? Body<PlayerCharacter>(name, "Player", position, setup.health, setup.moveSpeed, setup.level)
                           : Body<Character>(name, "Enemy", position, setup.health, setup.moveSpeed, setup.level);
        CharacterData* stats = c->_characterData.Get();
        stats->stats.damage = setup.damage;
        stats->_characterBar = setup.bar;
        c->isBoss = setup.boss;
        c->gameObject()->SetActive(true);
        if (!setup.player && setup.enlist) enemies->Add(c);
        return c;
    }
    Character* Enemy(const char* name, Vector3 position, float health = 100.0f, int level = 1) {
        FigureSetup s;
        s.health = health;
        s.level = level;
        return Figure(name, position, s);
    }
    Character* Player(Vector3 position = Vector3::zero(), int damage = 0, float health = 100.0f) {
        FigureSetup s;
        s.player = true;
        s.damage = damage;
        s.health = health;
        return Figure("Archer", position, s);
    }

    /// A weapon held by figure (a child 1 above its feet, facing along its
    /// forward); the figure equips it at its Start, in the next frame.
    Weapon* Arm(Character* figure, Weapon::WeaponType kind, float damage = 0.0f, float attackRate = 0.5f) {
        GameObject* holder = GameObject::Create("Weapon", figure->transform());
        holder->transform()->SetLocalPosition(Vector3(0, 1, 0));
        auto* wd = holder->AddComponent<WeaponData>();
        wd->stats.damage = damage;
        wd->stats.attackRate = attackRate;
        wd->stats.speed = 20.0f;
        wd->stats.projectilesForwardPerShoot = 1;
        auto* w = holder->AddComponent<Weapon>();
        w->weaponType = kind;
        w->weaponData = wd;
        auto* controller = figure->gameObject()->AddComponent<WeaponController>();
        controller->weapon = w;
        figure->weaponController = controller;
        return w;
    }

    /// The projectile pool with the game's arrow template; filled at its
    /// Start, in the next frame.
    ProjectileManager* Pool(int size) {
        GameObject* go = Create("ProjectileManager");
        go->SetActive(false);
        auto* pool = go->AddComponent<ProjectileManager>();
        pool->poolSize = size;
        pool->projectileTemplate = Resources::Load<Projectile>("Templates/Projectiles/Arrow");
        go->SetActive(true);
        return pool;
    }
    /// The pool's projectiles in flight.
    static std::vector<Projectile*> Flying(const ProjectileManager* pool) {
        std::vector<Projectile*> out;
        for (const Ref<Projectile>& p : pool->projectiles())
            if (p && p->gameObject()->activeSelf()) out.push_back(p.Get());
        return out;
    }

    /// A hit of amount physical damage on target from source (none: a trap's).
    static void Hit(Character* target, Character* source, int amount) {
        AttackData attack(target, source);
        attack.AddDamage(DamageType::Physical, amount);
        target->characterData()->Damage(attack);
    }
    static float Health(const Character* c) { return c->characterData()->health(); }

    int Lines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : log->lines) n += l == text;
        return n;
    }
    int LinesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : log->lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    Scene templates{Scene::Kind::Dormant};
    GameData* data = nullptr;
    GameSettings* settings = nullptr;
    PlayerManager* playerManager = nullptr;
    VFXManager* vfx = nullptr;
    GameCore* core = nullptr;
    AssetRef<EnabledEnemiesDataSO> enemies;
};
