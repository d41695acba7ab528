/*
 * Calls Attack and AttackAtPoint on ranged, melee and magic weapons and checks what each call
 * releases: how many arrows, where they start, where they point and when. Ranged tests count or
 * inspect the arrows in flight right after the call, while the timing tests alternate calls with
 * single frames, as the weapon's timer advances with its calls. An enemy's weapon keeps the stats
 * a test writes into it, whereas the player's are overwritten from the tuning every frame, so most
 * tests use an enemy archer.
 */
#include "game/combat/Weapon.h"

#include <cmath>

#include "game/combat/AttackEffect.h"
#include "game/combat/IceDamageEffect.h"
#include "game/combat/WeaponManager.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
class WeaponTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The pool is made after the base set-up, which provides the scene it lives in, and before
        // any weapon fires.
        pool = Pool(60);
    }
    /// An enemy archer at the origin facing +z, its weapon 1 above its feet.
    Weapon* EnemyArcher(float attackRate = 0.0f) {
        // The rate of 0 used by default makes every call to Attack fire at once, so pattern tests
        // need no waiting.
        FigureSetup s;
        s.enlist = false;
        shooter = Figure("EnemyArcher", {0, 0, 0}, s);
        Weapon* w = Arm(shooter, Weapon::WeaponType::Ranged, 1.0f, attackRate);
        StepFrames(1);  // equipped at the figure's Start
        return w;
    }
    // Degrees from straight ahead (+z), positive toward +x. The result lies between -180 and 180,
    // and a direction straight back may come out with either sign.
    static float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * 180.0f / 3.14159265f; }
    int Flights() const { return static_cast<int>(Flying(pool).size()); }

    ProjectileManager* pool = nullptr;
    Character* shooter = nullptr;
};

struct VolleyCase {
    const char* name;
    int forward;
    float spacing;
    int spread;
    float maxSpread;
    /// Side offsets of the forward lines, then yaws (degrees) of the spread.
    std::vector<float> offsets;
    // In pairs, right before left and from the inside out, which is the order in which the arrows
    // are launched.
    std::vector<float> yaws;
};

void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

class Volleys : public WeaponTest, public ::testing::WithParamInterface<VolleyCase> {};
}  // namespace

// The arrows are matched by position in the list: first the forward lines from left to right, then
// the spread. The count is asserted first, because the loops index the list without a check of
// their own.
TEST_P(Volleys, PatternCountsGiveTheseArrows) {
    const VolleyCase& c = GetParam();
    Weapon* w = EnemyArcher();
    w->forwardSpacing = c.spacing;
    w->maxSpreadAngle = c.maxSpread;
    w->weaponData->stats.projectilesForwardPerShoot = c.forward;
    w->weaponData->stats.projectilesSpreadPerShoot = c.spread;
    w->Attack();
    std::vector<Projectile*> arrows = Flying(pool);
    ASSERT_EQ(arrows.size(), c.offsets.size() + c.yaws.size());
    size_t i = 0;
    for (float offset : c.offsets) {
        Projectile* p = arrows[i++];
        EXPECT_NEAR(p->transform()->position().x, offset, 1e-5f);
        EXPECT_NEAR(p->transform()->position().y, 1.0f, 1e-5f);
        EXPECT_EQ(p->direction, Vector3(0, 0, 1));
    }
    for (float yaw : c.yaws) {
        Projectile* p = arrows[i++];
        EXPECT_EQ(p->transform()->position(), Vector3(0, 1, 0));
        EXPECT_NEAR(Yaw(p->direction), yaw, 1e-3f) << "arrow " << i;
        EXPECT_NEAR(Yaw(p->transform()->forward()), yaw, 1e-3f);  // faces its way
    }
}

// Forward lines are centred on the weapon, so three at spacing 0.4 lie at -0.4, 0 and 0.4. Spread
// pairs open in steps of 5 degrees, or of maxSpread / (2 × pairs) if that is smaller: three pairs
// within 20 degrees give 20 / 6 = 3.33 a step, and the outermost pair ends at 10 on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, Volleys,
    ::testing::Values(VolleyCase{"OneLineIgnoresSpacing", 1, 0.4f, 0, 360, {0.0f}, {}},
                      VolleyCase{"TwoLines", 2, 0.4f, 0, 360, {-0.2f, 0.2f}, {}},
                      VolleyCase{"ThreeLines", 3, 0.4f, 0, 360, {-0.4f, 0.0f, 0.4f}, {}},
                      VolleyCase{"OneSpreadPairAtFive", 0, 0.4f, 1, 360, {}, {5, -5}},
                      VolleyCase{"ThreePairsClampedToTwenty", 0, 0.4f, 3, 20, {}, {10.0f / 3, -10.0f / 3, 20.0f / 3,
                                                                                   -20.0f / 3, 10, -10}},
                      VolleyCase{"LineAndPair", 1, 0.4f, 2, 360, {0.0f}, {5, -5, 10, -10}},
                      VolleyCase{"NothingAtZero", 0, 0.4f, 0, 360, {}, {}},
                      VolleyCase{"NothingBelowZero", -2, 0.4f, -1, 360, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty steps of 5 degrees would reach 200 on each side, so the step shrinks to 360 / 80 = 4.5 and
// the last pair points straight back. The 80 arrows also exceed the pool of 60, which has to grow
// during the volley.
TEST_F(WeaponTest, FortySpreadPairsOpenAFullCircle) {
    Weapon* w = EnemyArcher();
    w->weaponData->stats.projectilesForwardPerShoot = 0;
    w->weaponData->stats.projectilesSpreadPerShoot = 40;
    w->Attack();
    ASSERT_EQ(w->projectilesSpreadDirections.size(), 80u);
    EXPECT_NEAR(Yaw(w->projectilesSpreadDirections[0]), 4.5f, 1e-3f);
    EXPECT_NEAR(Yaw(w->projectilesSpreadDirections[1]), -4.5f, 1e-3f);
    // Rounding decides whether straight back reads as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(Yaw(w->projectilesSpreadDirections[78])), 180.0f, 1e-3f);
    EXPECT_EQ(Flights(), 80);
}

TEST_F(WeaponTest, PatternDroppedToZeroStopsFiring) {
    Weapon* w = EnemyArcher();
    w->weaponData->stats.projectilesSpreadPerShoot = 2;
    w->Attack();
    // One forward line, the count the weapon starts with, and two pairs.
    EXPECT_EQ(Flights(), 5);
    w->weaponData->stats.projectilesSpreadPerShoot = 0;
    w->Attack();  // rate 0: a volley on every call
    // No frame has passed, so the first five are still flying and the second volley added the
    // forward arrow alone. Directions left over from the first would have added four more.
    EXPECT_EQ(Flights(), 6);
    EXPECT_TRUE(w->projectilesSpreadDirections.empty());
}

TEST_F(WeaponTest, FirstShotAfterOneRateThenEveryRate) {
    Weapon* w = EnemyArcher(0.5f);
    std::vector<int> shots;
    for (int call = 1; call <= 95; ++call) {
        // Arrows in flight are those made less those queued. Counting right before and after the
        // call keeps arrows that return between calls from hiding a shot.
        const int before = static_cast<int>(pool->projectiles().size()) - pool->queuedCount();
        w->Attack();
        if (static_cast<int>(pool->projectiles().size()) - pool->queuedCount() > before) shots.push_back(call);
        StepFrames(1);
    }
    // 30 calls sum to 0.5 s; the timer restarts from 0 after each shot.
    EXPECT_EQ(shots, (std::vector<int>{31, 61, 91}));
}

TEST_F(WeaponTest, BurstRepeatsTheVolleyEveryTenthOfASecond) {
    Weapon* w = EnemyArcher();
    settings->playerParameters.projectileBurstLevel = 2;
    w->Attack();
    EXPECT_EQ(Flights(), 1);
    // Five frames are 0.083 s, just short of the burst interval, so the repeat may not have come
    // yet.
    StepFrames(5);
    EXPECT_EQ(Flights(), 1);
    StepFrames(1);  // 0.1 s
    EXPECT_EQ(Flights(), 2);
    StepFrames(6);  // 0.2 s
    EXPECT_EQ(Flights(), 3);
    // Level 2 means two repeats after the first volley; 0.2 s more would show a third.
    StepFrames(12);
    EXPECT_EQ(Flights(), 3);

    settings->playerParameters.projectileBurstLevel = 0;
    w->Attack();
    StepFrames(12);
    EXPECT_EQ(Flights(), 4);
}

TEST_F(WeaponTest, AimedVolleyGoesToThePointAndItsBurstAlongTheWeapon) {
    Weapon* w = EnemyArcher();
    settings->playerParameters.projectileBurstLevel = 1;
    // The weapon is at (0, 1, 0), so the way to the point is (0, 4, 3) with length 5, which gives
    // (0, 0.8, 0.6).
    w->AttackAtPoint(Vector3(0, 5, 3));  // up and ahead
    std::vector<Projectile*> arrows = Flying(pool);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->direction, Vector3(0, 0.8f, 0.6f));
    // The repeat doesn't keep the aimed point: it leaves along the weapon's own forward direction.
    StepSeconds(0.1f);
    arrows = Flying(pool);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[1]->direction, Vector3(0, 0, 1));
}

TEST_F(WeaponTest, MeleeHitsAtOnceThenAtItsRateAndOnlyWithATarget) {
    FigureSetup s;
    s.damage = 7;
    s.enlist = false;
    Character* goblin = Figure("Goblin", {0, 0, 0}, s);
    Character* archer = Player({0, 0, 1.5f});
    Weapon* club = Arm(goblin, Weapon::WeaponType::Melee, 3.0f, 1.0f);
    StepFrames(1);
    settings->playerParameters.criticalChance = -1.0f;
    club->Attack();  // no target: the timer restarts, nothing is hit
    EXPECT_EQ(Health(archer), 100.0f);
    // The call without a target sets the timer back and then counts its own frame.
    EXPECT_NEAR(club->hitElapsed, kFrame, 1e-6f);
    // Far above the rate of 1 s, so the next call is due and the only thing that was lacking is
    // the target.
    club->hitElapsed = 99.0f;
    goblin->Target = archer;
    club->Attack();
    EXPECT_EQ(Health(archer), 90.0f);
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        club->Attack();
    }
    EXPECT_EQ(Health(archer), 90.0f);
    // The first 30 frames are half the rate and bring no blow. These 31 make 61, just over 1 s, so
    // one more blow of 7 + 3 lands.
    for (int i = 0; i < 31; ++i) {
        StepFrames(1);
        club->Attack();
    }
    EXPECT_EQ(Health(archer), 80.0f);
    EXPECT_EQ(Flights(), 0);
}

TEST_F(WeaponTest, MagicWeaponTakesItsElementAndHidesTheArrowBody) {
    GameObject* registry = Create("WeaponManager");
    auto* manager = registry->AddComponent<WeaponManager>();
    auto ice = std::make_shared<IceDamageEffect>();
    ice->name = "IceDamageEffect";
    ice->damageType = DamageType::Ice;
    // The manager must hold the effect before the staff is equipped, since the staff gets its
    // element's effect from here at that moment.
    manager->iceAttackEffect = AssetRef<AttackEffect>(ice);

    FigureSetup s;
    s.enlist = false;
    Character* caster = Figure("Caster", {0, 0, 0}, s);
    Weapon* staff = Arm(caster, Weapon::WeaponType::Magic, 2.0f, 0.0f);
    // Set before the frame that equips the staff; the effect it receives then depends on this
    // type.
    staff->magicType = DamageType::Ice;
    StepFrames(1);
    const auto* entry = staff->weaponData->FindAttackEffect("IceDamageEffect");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 1);

    staff->Attack();
    std::vector<Projectile*> bolts = Flying(pool);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_FALSE(bolts[0]->projectileVisual->activeSelf());
    EXPECT_EQ(bolts[0]->attackEffectsKeys().size(), 1u);
    for (VFXType cast : {VFXType::Cast_Fire_Attack, VFXType::Cast_Poison_Attack})
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(cast)]) EXPECT_FALSE(copy->Effect->activeSelf());
    // A fire caster flashes at its feet when it casts.
    staff->magicType = DamageType::Fire;
    // The flash is chosen by the type at the time of the cast, so changing it after equipping is
    // enough here.
    staff->Attack();
    auto& flashes = vfx->m_Instances[static_cast<size_t>(VFXType::Cast_Fire_Attack)];
    EXPECT_TRUE(flashes.back()->Effect->activeSelf());
    // The caster's feet are at the origin, while the staff is held 1 above them.
    EXPECT_EQ(flashes.back()->Effect->transform()->position(), Vector3::zero());
}

TEST_F(WeaponTest, ArchersWeaponFollowsTheTuningEveryFrame) {
    Character* archer = Player();
    // Both bows start with a rate of 3, so afterwards the one that changed to 0.25 and the one
    // that didn't can be told apart.
    Weapon* bow = Arm(archer, Weapon::WeaponType::Ranged, 1.0f, 3.0f);
    Weapon* enemyBow = EnemyArcher(3.0f);
    settings->playerParameters.projectileForwardLevel = 3;
    settings->playerParameters.projectileSpreadLevel = 2;
    settings->playerParameters.projectileSpeed = 31.0f;
    settings->playerParameters.weaponRate = 0.25f;
    StepFrames(1);
    const WeaponData::Stats& s = bow->weaponData->stats;
    EXPECT_EQ(s.projectilesForwardPerShoot, 3);
    EXPECT_EQ(s.projectilesSpreadPerShoot, 2);
    EXPECT_EQ(s.speed, 31.0f);
    EXPECT_EQ(s.attackRate, 0.25f);
    EXPECT_EQ(enemyBow->weaponData->stats.attackRate, 3.0f);
    // Still the count it started with: the tuning reaches the archer's weapon and leaves the
    // enemy's stats alone.
    EXPECT_EQ(enemyBow->weaponData->stats.projectilesForwardPerShoot, 1);
}
