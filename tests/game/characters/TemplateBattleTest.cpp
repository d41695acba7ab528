// The authored figures fighting each other: the archer's bow, the goblin's
// club, the caster's fire bolts and the boss, with pooled projectiles
// through the physics world, ragdolls on the ground and removal.
#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/AnimationManager.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/characters/RagdollBody.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/WeaponManager.h"
#include "tests/game/characters/EnemyFixture.h"

namespace {

// Shared stage for these fights: a floor, a projectile pool of 50 and helpers that copy the
// authored character templates into the scene. Each test steps the world itself, so a spawned
// figure does nothing until the first frame is run.
class TemplateBattleTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // Keeps critical hits out of the fight, so a shot's damage does not depend on a random
        // roll.
        settings->playerParameters.criticalChance = -1.0f;
        pool = Pool(50);
        GameObject* ground = Create("Ground");
        // The box is 1 high and centred at -0.5, so its top lies exactly at y = 0, where the
        // figures are spawned. It covers x from -30 to 30 and z from -20 to 40, which holds every
        // starting distance used below.
        ground->transform()->SetPosition({0, -0.5f, 10});
        ground->AddComponent<BoxCollider>()->size = Vector3(60, 1, 60);
        Create("AnimationManager")->AddComponent<AnimationManager>()->deathRemoveCurve =
            AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // Null means either that no template has that name or that the copy has no T on its root
    // object. A yaw of 180 turns a figure to face down the z axis, towards an archer at the
    // origin.
    template <class T>
    T* Spawn(const char* name, Vector3 position, float yaw = 0.0f) {
        const GameObject* tmpl = Resources::Load(std::string("Templates/Characters/") + name);
        if (!tmpl) return nullptr;
        GameObject* copy = Instantiate(tmpl, position, Quaternion::Euler({0, yaw, 0}));
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    /// The archer template, known to the player manager as the level's figure.
    PlayerCharacter* TheArcher(bool shoots) {
        auto* archer = Spawn<PlayerCharacter>("Archer", Vector3::zero());
        if (!archer) return nullptr;
        // Set before any frame runs, so a figure that must not shoot never gets a first shot off.
        archer->AttackEnabled = shoots;
        controller->character = archer;
        return archer;
    }
    // A set that cannot be loaded counts as not holding the figure.
    bool InSet(const Character* c) const {
        const EnabledEnemiesDataSO* shared = SharedSet();
        return shared && shared->Contains(c);
    }
    /// The authored enemy set the templates join.
    static EnabledEnemiesDataSO* SharedSet() {
        return Resources::LoadAsset<EnabledEnemiesDataSO>("Data/EnabledEnemies").Get();
    }
    ProjectileManager* pool = nullptr;
};

TEST_F(TemplateBattleTest, ArcherShootsAGoblinToDeathItRagdollsIsRemovedAndPays) {
    PlayerCharacter* archer = TheArcher(true);
    ASSERT_NE(archer, nullptr);
    auto* goblin = Spawn<EnemyCharacter>("Goblin", {0, 0, 11}, 180.0f);
    ASSERT_NE(goblin, nullptr);
    // Money, health and level are read before the first step, because the kill pays out and the
    // checks below compare against these starting values.
    const int money = data->Money();
    const float goblinHealth = Health(goblin);
    const int goblinLevel = goblin->characterData()->level;
    ASSERT_GT(goblinHealth, 0.0f);

    // the goblin sees the archer and charges; the archer shoots it on the way
    StepSeconds(0.6f);
    EXPECT_EQ(goblin->Target.Get(), archer);
    EXPECT_EQ(archer->Target.Get(), goblin);
    EXPECT_GE(Flying(pool).size(), 1u);
    EXPECT_LT(goblin->transform()->position().z, 11.0f);
    float elapsed = 0.6f;
    // Stepping one frame at a time stops the clock within a frame of the death, which the 2.5 s
    // removal check further down depends on. The 6 s cap ends the loop if the goblin never dies.
    while (!goblin->isDead && elapsed < 6.0f) {
        StepFrames(1);
        elapsed += kFrame;
    }
    ASSERT_TRUE(goblin->isDead);
    EXPECT_EQ(Health(archer), archer->characterData()->stats.health);  // it never came within reach
    // The reward grows with the level: a level 3 goblin pays 30 money and 3 experience. The archer
    // is expected to have started with no experience, since the total is compared and not the
    // gain.
    EXPECT_EQ(data->Money(), money + 10 * goblinLevel);
    EXPECT_EQ(archer->characterData()->experience, static_cast<float>(goblinLevel));
    // A dead figure must leave the shared set and lose its collider at once, while its object
    // stays active for the ragdoll.
    EXPECT_FALSE(InSet(goblin));
    EXPECT_FALSE(goblin->collider()->enabled());

    // the ragdoll falls on the ground; the figure goes 2.5 s after its death
    Transform* head = goblin->transform()->Find("Hips/Torso/Head");
    ASSERT_NE(head, nullptr);
    StepSeconds(1.5f);
    EXPECT_LT(head->position().y, 0.8f);
    // The ground's top is at 0, so 5 cm of sinking is tolerated for each limb; anything deeper
    // means that it went through the floor.
    for (const Ref<Rigidbody>& limb : goblin->ragdollBody()->ragdollRigidBody)
        EXPECT_GT(limb->transform()->position().y, -0.05f) << limb->gameObject()->name;
    // 1.5 + 0.9 puts this 2.4 s after the death, just short of the removal; the next 0.2 s reaches
    // 2.6 s, just past it.
    StepSeconds(0.9f);
    EXPECT_TRUE(goblin->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(goblin->gameObject()->activeSelf());
    // the archer stands down and every arrow comes home
    EXPECT_TRUE(archer->Target.Get() == nullptr || archer->Target->isDead);
    StepSeconds(3.0f);
    EXPECT_TRUE(Flying(pool).empty());
    // Checked again after the last arrows are home, so a late arrow cannot have paid for the same
    // kill twice.
    EXPECT_EQ(data->Money(), money + 10 * goblinLevel);
}

TEST_F(TemplateBattleTest, EnemyTemplatesHurtTheArcherWithTheirOwnWeapons) {
    struct Case {
        const char* figure;
        float distance;
        /// A projectile of the figure's flies at the archer.
        bool shoots;
    };
    // The three figures that shoot start 12 away; the others start 6 to 8 away and must walk in to
    // land a blow within the time given.
    const Case cases[] = {{"Goblin", 6.0f, false},    {"Caster", 12.0f, true},    {"Boss", 7.0f, false},
                          {"Goblin_3", 12.0f, true},  {"Warrior_3", 6.0f, false}, {"Warrior_4", 12.0f, true},
                          {"Boss_2", 8.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        PlayerCharacter* archer = TheArcher(false);
        ASSERT_NE(archer, nullptr);
        // Enough health to outlast the whole attack, so the archer's death cannot cut a case
        // short.
        archer->characterData()->IncreaseHealth(100000);
        auto* enemy = Spawn<EnemyCharacter>(c.figure, {0, 0, c.distance}, 180.0f);
        ASSERT_NE(enemy, nullptr);
        const float full = Health(archer);
        bool sawShot = false;
        // Runs 360 frames and looks after each one, because a projectile may hit and return to the
        // pool long before the end.
        for (int i = 0; i < 6 * 60; ++i) {
            StepFrames(1);
            for (Projectile* p : Flying(pool))
                if (p->weapon() && p->weapon()->owner() == enemy && p->targetLayer() == "Player") sawShot = true;
        }
        EXPECT_LT(Health(archer), full);
        // Works both ways: a shooter must have fired, and a melee figure must not have.
        EXPECT_EQ(sawShot, c.shoots);
        EXPECT_FALSE(enemy->isDead);
        Object::Destroy(archer->gameObject());
        Object::Destroy(enemy->gameObject());
        // Shots still in flight would otherwise carry over into the next case and could hit its
        // new archer. Flying returns its own list, so freeing projectiles while walking it is
        // fine.
        for (Projectile* p : Flying(pool)) p->Free();
        StepFrames(1);
    }
}

TEST_F(TemplateBattleTest, TheCastersStaffCarriesFireAndItCastsFromAfar) {
    auto* registry = Create("WeaponManager")->AddComponent<WeaponManager>();
    registry->fireAttackEffect = Resources::LoadAsset<AttackEffect>("Data/Combat/FireDamageEffect");
    ASSERT_TRUE(registry->fireAttackEffect);
    PlayerCharacter* archer = TheArcher(false);
    archer->characterData()->IncreaseHealth(100000);
    auto* caster = Spawn<EnemyCharacter>("Caster", {0, 0, 8}, 180.0f);
    ASSERT_NE(caster, nullptr);
    // The weapon is looked at only after a frame has run, once the figure's start-up has taken
    // place.
    StepFrames(1);
    const Weapon* staff = caster->weaponController->weapon.Get();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->weaponType, Weapon::WeaponType::Magic);
    ASSERT_NE(staff->weaponData->FindAttackEffect("FireDamageEffect"), nullptr);
    StepSeconds(3.0f);
    // The comparison is exact on purpose: even one small step towards the archer would fail it.
    EXPECT_EQ(caster->transform()->position().z, 8.0f);  // within its reach: it stands and casts
    EXPECT_LT(Health(archer), archer->characterData()->stats.health);
}

}  // namespace

namespace {

TEST_F(TemplateBattleTest, AKnockBackPushesSmallEnemiesVisiblyAndTheBossHardlyAtAll) {
    struct Case {
        const char* figure;
        // Bounds on the distance moved along z. The push is about 20 / mass * 0.1, so a mass of 4
        // gives 0.5, inside 0.4 to 0.6, while staying within 0.1 takes a mass of 20 or more.
        float least, most;
    };
    // the knock's impulse of 20 over the main body's mass, for the 0.1 s until it settles
    const Case cases[] = {{"Goblin", 0.4f, 0.6f},    {"Caster", 0.4f, 0.6f}, {"Boss", 0.0f, 0.1f},
                          {"Warrior_3", 0.0f, 0.15f}, {"Boss_3", 0.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        auto* enemy = Spawn<EnemyCharacter>(c.figure, {0, 0, 10});
        ASSERT_NE(enemy, nullptr);
        // With its own actions off, the knock is the only thing that can move the figure.
        enemy->EnableActions(false);
        StepFrames(2);
        enemy->characterData()->KnockBack({0, 0, 1}, 20.0f);
        // Well beyond the 0.1 s of the push, so the distance measured is the final one.
        StepSeconds(0.5f);
        const float pushed = enemy->transform()->position().z - 10.0f;
        EXPECT_GE(pushed, c.least);
        EXPECT_LE(pushed, c.most);
        // The knock is purely along z, so the figure must neither lift nor sink.
        EXPECT_NEAR(enemy->transform()->position().y, 0.0f, 1e-4f);
        EXPECT_TRUE(enemy->collider()->isTrigger);
        Object::Destroy(enemy->gameObject());
        StepFrames(1);
    }
}

}  // namespace
