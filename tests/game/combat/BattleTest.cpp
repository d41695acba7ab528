#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
/// Asks its figure's weapon to attack every frame, as the figures' own
/// decisions do while they have a target.
class AttackEveryFrame : public Behaviour {
public:
    Ref<WeaponController> controller;
    void Update() override {
        if (WeaponController* c = controller.Get()) c->Attack();
    }
};

class BattleTest : public CombatFixture {};
}  // namespace

TEST_F(BattleTest, ArcherShootsAGoblinToDeathAndIsPaid) {
    ProjectileManager* pool = Pool(10);
    Character* archer = Player();
    Weapon* bow = Arm(archer, Weapon::WeaponType::Ranged, 10.0f);
    archer->gameObject()->AddComponent<AttackEveryFrame>()->controller = archer->weaponController;
    Character* goblin = Enemy("Goblin", {0, 0, 12}, 30.0f, 3);
    int deaths = 0;
    goblin->OnDeathAction.AddListener([&] { ++deaths; });
    settings->playerParameters.criticalChance = -1.0f;
    settings->playerParameters.weaponRate = 0.5f;
    const int money = data->Money();

    // Shots at 0.5, 1.0 and 1.5 s, each about 0.6 s in flight.
    StepSeconds(1.65f);
    EXPECT_EQ(Health(goblin), 10.0f);
    EXPECT_FALSE(goblin->isDead);
    EXPECT_EQ(goblin->Target.Get(), archer);  // the first hit turned it on the archer
    StepSeconds(0.5f);
    EXPECT_TRUE(goblin->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(data->Money(), money + 30);
    EXPECT_EQ(archer->characterData()->experience, 3.0f);
    EXPECT_EQ(bow->weaponData->stats.attackRate, 0.5f);

    // The body is switched off 2.5 s after the death; the arrows keep flying
    // through where it stood and all come home.
    StepSeconds(2.4f);
    EXPECT_TRUE(goblin->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(goblin->gameObject()->activeSelf());
    archer->GetComponent<AttackEveryFrame>()->SetEnabled(false);
    StepSeconds(3.0f);
    EXPECT_EQ(pool->queuedCount(), static_cast<int>(pool->projectiles().size()));
    EXPECT_EQ(Health(goblin), 0.0f);
    EXPECT_EQ(data->Money(), money + 30);
}
