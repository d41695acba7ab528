#pragma once
#include <memory>

#include "game/abilities/Ability.h"
#include "game/abilities/AbilityController.h"
#include "game/abilities/AbilityData.h"
#include "tests/game/characters/EnemyFixture.h"

/// An ability that only counts: how often it was started and how often its
/// end was reported. Its action never ends by itself.
class CountingAbility : public Ability {
public:
    int uses = 0;
    int ends = 0;
    /// Time::time of each start.
    std::vector<float> useTimes;
    void OnUse(Character*, Character*, AbilityData&, int) override {
        ++uses;
        useTimes.push_back(Time::time);
    }
    void OnPostUse(Character*, Character*, AbilityData&, int) override { ++ends; }
};

/// A boss with an ability controller facing the archer, the projectile pool
/// with a meteor template, and a level to put meteors and creeps under.
class AbilityFixture : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        settings->playerParameters.criticalChance = -1.0f;
        pool = Pool(4);
        meteorTemplate = templates.CreateGameObject("Meteor");
        meteorTemplate->transform()->SetLocalScale(Vector3::one() * 0.2f);
        pool->meteorTemplate = meteorTemplate;
    }

    /// The boss at position: unarmed, standing still unless an action moves it.
    EnemyCharacter* Boss(Vector3 position = Vector3::zero(), float health = 500.0f) {
        EnemySetup s;
        s.boss = true;
        s.armed = false;
        s.moveSpeed = 0.0f;
        s.health = health;
        s.fovRadius = 0.0f;
        EnemyCharacter* boss = Foe("Boss", position, s);
        abilities = boss->gameObject()->AddComponent<AbilityController>();
        boss->abilityController = abilities;
        return boss;
    }

    static std::shared_ptr<CountingAbility> Counting(const char* name, float timer, float chance = 0.0f,
                                                     AbilityType kind = AbilityType::Passive) {
        auto a = std::make_shared<CountingAbility>();
        a->name = name;
        a->timer = timer;
        a->chance = chance;
        a->abilityType = kind;
        return a;
    }

    /// A record of ability for the boss, to hand to an action directly.
    std::unique_ptr<AbilityData> Record(Character* boss, const std::shared_ptr<Ability>& ability) {
        auto d = std::make_unique<AbilityData>(boss);
        d->ability = AssetRef<Ability>(ability);
        return d;
    }

    /// Active copies of the pooled effect of type.
    std::vector<GameObject*> Playing(VFXType type) const {
        std::vector<GameObject*> out;
        for (auto& v : vfx->m_Instances[static_cast<size_t>(type)])
            if (v->Effect->activeSelf()) out.push_back(v->Effect.Get());
        return out;
    }

    ProjectileManager* pool = nullptr;
    GameObject* meteorTemplate = nullptr;
    AbilityController* abilities = nullptr;
};
