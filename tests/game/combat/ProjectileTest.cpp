/*
 * Fires arrows from a bow through an arrow pool, steps the scene and then reads health, flight
 * state and pool counts. Most tests call SetUpArcher, place figures or walls, write the tuning in
 * settings, fire, and take the arrow from Flying before stepping on. That order matters, because
 * an arrow that has landed is no longer listed as flying, while the pointer taken earlier still
 * reaches it in the pool. At 20 units per second a step of 0.5 s means 10 units of path, which is
 * how the waiting times are chosen.
 */
#include "game/combat/Projectile.h"

#include "engine/physics/BoxCollider.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/ProjectileDamageVisual.h"
#include "game/combat/ProjectileManager.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
/// Counts the hits it acts on.
class CountingEffect : public AttackEffect {
public:
    int attacks = 0;
    void OnAttack(CharacterData*, CharacterData*, AttackData&, int) override { ++attacks; }
};

// The name is the key under which a weapon stores the effect, so effects used together need
// different names. The returned reference shares the object with the weapon, which lets a test
// read the counter after the hit.
AssetRef<CountingEffect> MakeEffect(const char* name, DamageType type) {
    auto e = std::make_shared<CountingEffect>();
    e->name = name;
    e->damageType = type;
    return AssetRef<CountingEffect>(e);
}

class ProjectileTest : public CombatFixture {
protected:
    /// The archer at the origin with a bow 1 above its feet, arrows of 10
    /// damage at 20 units/s, and a pool of poolSize.
    void SetUpArcher(int poolSize = 20) {
        pool = Pool(poolSize);
        archer = Player();
        bow = Arm(archer, Weapon::WeaponType::Ranged, 10.0f);
        // The bow is equipped when the archer starts, so one frame has to pass before the first
        // volley.
        StepFrames(1);
    }
    /// One volley along +z (or toward at).
    void Fire() { bow->AttackAtPoint(bow->transform()->position() + Vector3(0, 0, 10)); }
    /// A wall across the path at z (a static box on the "Wall" layer).
    void Wall(float z) {
        GameObject* go = Create("Wall");
        go->layer = LayerMask::NameToLayer("Wall");
        go->transform()->SetPosition({0, 1, z});
        // The box is centred at height 1, the height of the bow, and spans 4 units upward, so a
        // level arrow meets its middle. With a thickness of 0.5 the near face lies 0.25 before z.
        go->AddComponent<BoxCollider>()->size = Vector3(10, 4, 0.5f);
    }
    // Counts the impact copies that are switched on at this moment, not all that were ever played,
    // so it has to be read while they still show.
    int ImpactsShown() const {
        int n = 0;
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(VFXType::Impact_Arrow_Base)])
            n += copy->Effect->activeSelf();
        return n;
    }
    std::vector<float> Healths(std::initializer_list<Character*> figures) {
        std::vector<float> out;
        for (Character* c : figures) out.push_back(Health(c));
        return out;
    }

    ProjectileManager* pool = nullptr;
    Character* archer = nullptr;
    Weapon* bow = nullptr;
};
}  // namespace

// Each hit on A and B uses up one penetration, and the third hit finds none left. One second
// covers 20 units, so D at 14 would have been hit if the arrow had flown on.
TEST_F(ProjectileTest, PenetrationTwoHurtsTheFirstThreeAndReturnsOnTheThird) {
    SetUpArcher();
    Character* a = Enemy("A", {0, 0, 5});
    Character* b = Enemy("B", {0, 0, 8});
    Character* c = Enemy("C", {0, 0, 11});
    Character* d = Enemy("D", {0, 0, 14});
    settings->playerParameters.projectilePenetrationLevel = 2;
    Fire();
    ASSERT_EQ(Flying(pool).size(), 1u);
    Projectile* arrow = Flying(pool)[0];
    EXPECT_EQ(arrow->penetrationsCount(), 2);
    StepSeconds(1.0f);
    EXPECT_EQ(Healths({a, b, c, d}), (std::vector<float>{90, 90, 90, 100}));
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->transform()->parent(), pool->transform());
    // All 20 are queued again, so the arrow went back once and was neither lost nor queued twice.
    EXPECT_EQ(pool->queuedCount(), 20);
}

struct RicochetCase {
    const char* name;
    int penetration;
    int ricochet;
    /// Enemies on the line ahead (z), and the health each ends with.
    std::vector<float> positions;
    // Same order and length as positions; 90 means one hit of 10, and 80 would reveal a second hit
    // on the same figure.
    std::vector<float> healths;
};

void PrintTo(const RicochetCase& c, std::ostream* os) { *os << c.name; }

class Ricochets : public ProjectileTest, public ::testing::WithParamInterface<RicochetCase> {};

// The 1.5 s allow 30 units of path, enough for the jumps as well as the straight part. The final
// check on Flying makes sure that an arrow with ricochets left over still ends its flight.
TEST_P(Ricochets, JumpToTheNearestEnemyNotHitYetWithinTenUnits) {
    const RicochetCase& rc = GetParam();
    SetUpArcher();
    std::vector<Character*> figures;
    for (float z : rc.positions) figures.push_back(Enemy("Enemy", {0, 0, z}));
    settings->playerParameters.projectilePenetrationLevel = rc.penetration;
    settings->playerParameters.projectileRicochetCharacterLevel = rc.ricochet;
    Fire();
    StepSeconds(1.5f);
    std::vector<float> healths;
    for (Character* f : figures) healths.push_back(Health(f));
    EXPECT_EQ(healths, rc.healths);
    EXPECT_TRUE(Flying(pool).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ricochets,
    ::testing::Values(
        // The ricochet from A goes to B, not counting penetration; B takes the
        // penetration; C returns the arrow; D is never reached.
        RicochetCase{"PenetrationOneRicochetOne", 1, 1, {5, 9, 11.5f, 14}, {90, 90, 90, 100}},
        // From B every enemy within range was hit already: no jump back to A.
        RicochetCase{"NoJumpBackToAFigureHit", 0, 2, {5, 9}, {90, 90}},
        // Nothing within 10 units of A: the penetration rule returns the arrow.
        RicochetCase{"NothingInRange", 0, 1, {5, 16}, {90, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BounceCase {
    const char* name;
    int bounces;
    // One impact for each wall touched, the last one included, so this is bounces + 1.
    int impacts;
    /// z of the arrow when it was returned (near the wall it last touched).
    float lastWallZ;
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

class WallBounces : public ProjectileTest, public ::testing::WithParamInterface<BounceCase> {};

// With one bounce the arrow flies about 8 units out and 14 back, 22 in all or 1.1 s, so 2 s are
// enough for both cases.
TEST_P(WallBounces, ReflectOffWallsUntilTheCountIsUsedUp) {
    const BounceCase& bc = GetParam();
    SetUpArcher();
    Wall(8.0f);
    Wall(-6.0f);
    settings->playerParameters.projectileRicochetObstacleLevel = bc.bounces;
    Fire();
    Projectile* arrow = Flying(pool)[0];
    StepSeconds(2.0f);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(ImpactsShown(), bc.impacts);
    // The arrow stops at the near face, 0.25 before the wall's centre, and moves about 0.33 in a
    // frame, so its resting place can't be exact.
    EXPECT_NEAR(arrow->transform()->position().z, bc.lastWallZ, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallBounces,
                         ::testing::Values(BounceCase{"NoneReturnsAtTheFirstWall", 0, 1, 8.0f},
                                           BounceCase{"OneReflectsThenReturnsAtTheSecond", 1, 2, -6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BounceReversesTheFlight) {
    SetUpArcher();
    Wall(8.0f);
    settings->playerParameters.projectileRicochetObstacleLevel = 1;
    Fire();
    Projectile* arrow = Flying(pool)[0];
    // 12 units of path: just under 8 to the wall and about 4 back, so the arrow is still on its
    // way when it is checked.
    StepSeconds(0.6f);
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->direction.normalized(), Vector3(0, 0, -1));
    EXPECT_EQ(arrow->ricochetObstacleCount(), 0);
    // The direction field and the body's velocity are separate values, and both have to turn. The
    // limit of -19 leaves a little room below the full speed of 20.
    EXPECT_LT(arrow->GetComponent<Rigidbody>()->velocity.z, -19.0f);
}

// The arrow keeps the keys of the effects its bow had at launch, and the hit runs those. Ice joins
// during the first flight, so it stays at 0 until the second arrow lands, while fire reaches 2.
TEST_F(ProjectileTest, HitAppliesOnlyTheEffectsCarriedAtLaunch) {
    SetUpArcher();
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    auto fire = MakeEffect("Fire", DamageType::Fire);
    auto ice = MakeEffect("Ice", DamageType::Ice);
    auto sharp = MakeEffect("Sharp", DamageType::Physical);
    bow->AddAttackEffect(fire);
    bow->AddAttackEffect(sharp);
    Fire();
    Projectile* first = Flying(pool)[0];
    // The trails show the elements of the launch; physical effects show none.
    auto* trails = first->GetComponent<ProjectileDamageVisual>();
    ASSERT_NE(trails, nullptr);
    EXPECT_TRUE(trails->fireParticles->activeSelf());
    EXPECT_FALSE(trails->iceParticles->activeSelf());
    EXPECT_FALSE(trails->poisonParticles->activeSelf());
    bow->AddAttackEffect(ice);  // a gate passed while the arrow flies
    StepSeconds(0.5f);
    EXPECT_EQ(Health(goblin), 90.0f);
    EXPECT_EQ(fire->attacks, 1);
    EXPECT_EQ(sharp->attacks, 1);
    EXPECT_EQ(ice->attacks, 0);
    Fire();
    StepSeconds(0.5f);
    EXPECT_EQ(ice->attacks, 1);
    EXPECT_EQ(fire->attacks, 2);
}

TEST_F(ProjectileTest, PoolOfFourGrowsByOneForEachExtraArrowAndKeepsThem) {
    SetUpArcher(2);  // at least 4 are made
    ASSERT_EQ(pool->projectiles().size(), 4u);
    for (const Ref<Projectile>& p : pool->projectiles()) {
        EXPECT_EQ(p->gameObject()->name, "Empty Projectile");
        EXPECT_FALSE(p->gameObject()->activeSelf());
    }
    settings->playerParameters.projectileForwardLevel = 6;
    bow->forwardSpacing = 0.5f;
    // The forward level is copied from the tuning to the bow's stats once a frame; without this
    // step the volley would still use the old count.
    StepFrames(1);
    Fire();
    EXPECT_EQ(Flying(pool).size(), 6u);
    EXPECT_EQ(pool->projectiles().size(), 6u);
    // Four of the six arrows come from the queue, and each of the two missing ones is made singly
    // with its own log line.
    EXPECT_EQ(Lines("GetProjectile > InitProjectile"), 2);
    StepSeconds(3.0f);  // all fly out of range
    EXPECT_TRUE(Flying(pool).empty());
    EXPECT_EQ(pool->queuedCount(), 6);
    EXPECT_EQ(pool->projectiles().size(), 6u);
}

// Five rounds with four arrows force at least one arrow to fly twice. If it still remembered A and
// B from its earlier flight, the ricochet would find nobody new and B's health would stop falling
// by 10 a round.
TEST_F(ProjectileTest, ReusedArrowStartsWithAnEmptyHitRecord) {
    SetUpArcher(4);
    Character* a = Enemy("A", {0, 0, 5});
    Character* b = Enemy("B", {0, 0, 9});
    settings->playerParameters.projectileRicochetCharacterLevel = 2;
    for (int round = 1; round <= 5; ++round) {  // more rounds than the pool holds arrows
        Fire();
        StepSeconds(1.0f);
        ASSERT_TRUE(Flying(pool).empty());
        EXPECT_EQ(Health(a), 100.0f - 10.0f * static_cast<float>(round));
        EXPECT_EQ(Health(b), 100.0f - 10.0f * static_cast<float>(round));
    }
    for (const Ref<Projectile>& p : pool->projectiles()) EXPECT_TRUE(p->hitTargets().empty());
}

TEST_F(ProjectileTest, StraightArrowReturnsOnceBeyondItsRange) {
    SetUpArcher();
    Fire();
    Projectile* arrow = Flying(pool)[0];
    const float speed = settings->playerParameters.projectileSpeed;
    // The first step ends 2 units short of the range and the second ends 2 units past it, so the
    // limit is tested from both sides whatever the speed and range are.
    StepSeconds((arrow->lifeDistance - 2.0f) / speed);  // 2 units short of its range
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    StepSeconds(4.0f / speed);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, HomingArrowWhoseTargetDiesFliesStraightOn) {
    SetUpArcher();
    Character* goblin = Enemy("Goblin", {6, 0, 12});
    // The target must be set before firing, since the arrow takes it over at launch.
    archer->Target = goblin;
    settings->playerParameters.projectileTracking = true;
    Fire();
    Projectile* arrow = Flying(pool)[0];
    EXPECT_EQ(arrow->trackingTarget(), goblin);
    // The arrow has flown only 4 units, so it has begun to turn but is still well short of the
    // goblin.
    StepSeconds(0.2f);
    const Vector3 turned = arrow->transform()->forward();
    EXPECT_GT(turned.x, 0.1f);  // turning toward the goblin on the right
    goblin->characterData()->ChangeHealth(-1000);
    ASSERT_TRUE(goblin->isDead);
    StepFrames(2);
    EXPECT_FALSE(arrow->isTracking);
    const Vector3 heading = arrow->direction.normalized();
    EXPECT_NEAR(heading.y, 0.0f, 1e-5f);
    StepSeconds(0.3f);
    // Exact equality is meant: once tracking has ended, nothing may turn the arrow any more, and
    // its velocity has to follow the same heading.
    EXPECT_EQ(arrow->direction.normalized(), heading);
    EXPECT_EQ(arrow->GetComponent<Rigidbody>()->velocity.normalized(), heading);
}

TEST_F(ProjectileTest, HomingArrowWithoutATargetKeepsItsFacing) {
    SetUpArcher();
    settings->playerParameters.projectileTracking = true;
    Fire();
    Projectile* arrow = Flying(pool)[0];
    StepSeconds(0.3f);
    EXPECT_FALSE(arrow->isTracking);
    EXPECT_EQ(arrow->direction.normalized(), Vector3(0, 0, 1));
    EXPECT_GT(arrow->transform()->position().z, 5.0f);
}

TEST_F(ProjectileTest, EnemyArrowHurtsThePlayerAndPassesEnemies) {
    pool = Pool(8);
    archer = Player();
    FigureSetup s;
    s.damage = 3;
    Character* enemyArcher = Figure("EnemyArcher", {0, 0, 12}, s);
    enemyArcher->transform()->SetForward({0, 0, -1});
    Weapon* enemyBow = Arm(enemyArcher, Weapon::WeaponType::Ranged, 5.0f, 0.0f);
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    StepFrames(1);
    // A chance of 0 can still give a critical hit, so -1 is needed for a fixed result.
    settings->playerParameters.criticalChance = -1.0f;
    enemyBow->Attack();
    ASSERT_EQ(Flying(pool).size(), 1u);
    EXPECT_EQ(Flying(pool)[0]->targetLayer(), "Player");
    StepSeconds(1.0f);
    EXPECT_EQ(Health(goblin), 100.0f);
    // The figure's 3 and the bow's 5 make 8. The goblin stands halfway along the path and keeps
    // its full health, because the arrow looks for the Player layer.
    EXPECT_EQ(Health(archer), 92.0f);
    EXPECT_TRUE(Flying(pool).empty());
}

TEST_F(ProjectileTest, ArrowWhoseWeaponWentReturnsToThePool) {
    SetUpArcher();
    Fire();
    Projectile* arrow = Flying(pool)[0];
    // The bow goes with its archer while the arrow is in the air. The arrow belongs to the pool,
    // so it has to notice the loss and return by itself.
    Object::Destroy(archer->gameObject());
    StepFrames(2);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(pool->queuedCount(), 20);
}
