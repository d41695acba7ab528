// The six ability actions, called on the controller as the assets' OnUse
// calls them.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "tests/game/abilities/AbilityFixture.h"

namespace {

// Holds the one counting ability that the tests make their records from. Its ends counter is
// shared: with two records it gives the sum of both, and tests that run several rounds set it back
// to 0 between them.
class AbilityActionsTest : public AbilityFixture {
protected:
    void SetUp() override {
        AbilityFixture::SetUp();
        counting = Counting("Counting", 10.0f);
        // 0 at the ends, 1 halfway
        jumpCurve = AnimationCurve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
    }
    /// Lets the figures start (a frame), turns boss on archer and gives a
    /// record of the counting ability for it.
    std::unique_ptr<AbilityData> Engage(EnemyCharacter* boss, PlayerCharacter* archer) {
        StepFrames(1);
        boss->Target = archer;
        return Record(boss, counting);
    }
    /// Removes both figures and lets the removal happen.
    void Clear(EnemyCharacter* boss, PlayerCharacter* archer) {
        Object::Destroy(boss->gameObject());
        Object::Destroy(archer->gameObject());
        StepFrames(1);
    }

    std::shared_ptr<CountingAbility> counting;
    AnimationCurve jumpCurve;
};

// A refused action must report its end immediately and exactly once, or whoever waits for that end
// would wait forever. With an action already running, ends goes 0 after the first call, 1 when the
// second is refused, and 2 when the first finishes. Meteor is not in the table, because a second
// meteor may start while the first is falling.
TEST_F(AbilityActionsTest, GuardsReportTheEndAtOnceWithoutATargetWithADeadOneOrWhileRunning) {
    using Action = std::function<void(AbilityController*, AbilityData&)>;
    struct Kind {
        const char* name;
        Action act;
    };
    GameObject* creep = templates.CreateGameObject("Creep");
    const Kind kinds[] = {
        {"jump", [&](AbilityController* c, AbilityData& d) { c->Jump(d, jumpCurve, 1.0f); }},
        {"twirl", [](AbilityController* c, AbilityData& d) { c->Twirl(d, 1.0f, 1); }},
        {"dash", [](AbilityController* c, AbilityData& d) { c->Dash(d, AnimationCurve(), 0.5f); }},
        {"spawn creeps", [&](AbilityController* c, AbilityData& d) { c->SpawnCreeps(d, creep, 1.0f); }},
        {"heal", [](AbilityController* c, AbilityData& d) { c->Heal(d); }},
    };
    // The trace prints these as numbers, so "jump 2" means the jump refused while already running.
    enum Why { NoTarget, DeadTarget, Running };
    for (const Kind& k : kinds) {
        for (Why why : {NoTarget, DeadTarget, Running}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(why));
            EnemyCharacter* boss = Boss();
            PlayerCharacter* archer = Archer({0, 0, 6});
            StepFrames(1);
            // Two records of the same ability for the same user: the refusal in the Running case
            // comes from the action being in progress, not from reusing one record.
            auto first = Record(boss, counting);
            auto second = Record(boss, counting);
            counting->ends = 0;
            if (why == DeadTarget) {
                boss->Target = archer;
                // The dead archer stays set as the target, which makes this case different from
                // having none.
                Hit(archer, nullptr, 1000);
            }
            if (why == Running) {
                boss->Target = archer;
                k.act(abilities, *first);
                EXPECT_EQ(counting->ends, 0);
            }
            const Vector3 at = boss->transform()->position();
            k.act(abilities, *second);
            EXPECT_EQ(counting->ends, 1);
            // Two more frames would reveal a refused action that had started anyway and reported a
            // second end.
            StepFrames(2);
            EXPECT_EQ(counting->ends, 1);
            // In the Running case the first action may rightly move the boss, so its position is
            // checked only for the other two.
            if (why != Running) {
                EXPECT_EQ(boss->transform()->position(), at);
            }
            StepSeconds(4.0f);  // a running action ends once, on its own
            EXPECT_EQ(counting->ends, why == Running ? 2 : 1);
            Clear(boss, archer);
        }
    }
}

// Follows the jump's timeline: half a second of wind-up, one second in the air, the strike on
// landing, then about half a second of rest before the end is reported. The landing point is fixed
// at the call, so neither the target's step aside nor its death changes it.
TEST_F(AbilityActionsTest, JumpLandsWhereTheTargetStoodWhenItBeganAndStrikesAroundTheLanding) {
    EnemyCharacter* boss = Boss();
    PlayerCharacter* archer = Archer({0, 0, 8});
    PlayerCharacter* bystander = Archer({4, 0, 12});  // 4 from the landing point, then out of reach
    auto record = Engage(boss, archer);
    abilities->Jump(*record, jumpCurve, 1.0f);
    EXPECT_FALSE(boss->isActionsEnabled);
    archer->transform()->SetPosition({6, 0, 8});  // steps aside, and falls, during the wind-up
    Hit(archer, nullptr, 1000);
    bystander->transform()->SetPosition({0, 0, 13});  // 5 from the landing point: in reach
    StepSeconds(0.5f);
    // The height is sampled on each frame of the flight, because the peak lies somewhere in the
    // middle and the boss is back on the ground at the end.
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        highest = std::max(highest, boss->transform()->position().y);
    }
    // the start point's height is 8 x curve, closing in on the landing
    EXPECT_GT(highest, 4.0f);
    EXPECT_LT(highest, 8.0f);
    StepFrames(2);
    EXPECT_EQ(boss->transform()->position(), Vector3(0, 0, 8));
    EXPECT_TRUE(boss->isActionsEnabled);
    // The strike takes 20 of the default 100 health. It comes with the landing, while ends is
    // still 0.
    EXPECT_EQ(Health(bystander), 80.0f);
    ASSERT_EQ(Playing(VFXType::Ability_JumpHit).size(), 1u);
    EXPECT_EQ(Playing(VFXType::Ability_JumpHit)[0]->transform()->position(), Vector3(0, 0.2f, 8));
    EXPECT_EQ(counting->ends, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(counting->ends, 1);
}

TEST_F(AbilityActionsTest, TwirlSpinsChasesAndBurnsNearbyPlayersAboutTenTimesASecond) {
    EnemyCharacter* boss = Boss();
    // With 1000 health the archer outlasts the whole spin, so each hit shows up in the total.
    PlayerCharacter* archer = Archer({0, 0, 3}, 1000.0f);
    PlayerCharacter* far = Archer({0, 0, 12}, 1000.0f);
    auto record = Engage(boss, archer);
    abilities->Twirl(*record, 2.0f, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(Health(archer), 1000.0f);
    EXPECT_NE(boss->characterData()->AttachedVFXOf(VFXType::Ability_Twirl), nullptr);
    const Quaternion before = boss->transform()->rotation();
    // Quaternion::Angle never exceeds 180 degrees, so the turn is measured over a few frames only;
    // a longer span could wrap and look smaller than it was.
    StepFrames(5);
    EXPECT_NEAR(Quaternion::Angle(before, boss->transform()->rotation()), 5 * 1080.0f * kFrame, 1.0f);
    EXPECT_FALSE(boss->isActionsEnabled);
    // Together with the steps above this makes 2.5 s and three frames: just past the half-second
    // wind-up and the 2 s spin.
    StepSeconds(2.0f - 2 * kFrame);
    EXPECT_TRUE(boss->isActionsEnabled);
    // Each hit takes 1 health, so the health lost is the number of hits: 980 left after 2 s would
    // mean 20 hits, or 10 a second.
    const float hitsPerSecond = (1000.0f - Health(archer)) / 2.0f;
    EXPECT_GE(hitsPerSecond, 8.0f);
    EXPECT_LE(hitsPerSecond, 10.5f);
    // The boss drifts forward and may come to reach the far player too, so that player only has to
    // have lost less.
    EXPECT_GT(Health(far), Health(archer));
    EXPECT_GT(boss->transform()->position().z, 1.0f);  // drifted towards the archer at 5 per second
    EXPECT_EQ(counting->ends, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(counting->ends, 1);
}

TEST_F(AbilityActionsTest, DashEndsBeyondTheTargetAndHitsEachPlayerInItsPathOnce) {
    EnemyCharacter* boss = Boss();
    PlayerCharacter* archer = Archer({0, 0, 6});
    auto record = Engage(boss, archer);
    abilities->Dash(*record, AnimationCurve(), 0.5f);
    EXPECT_NE(boss->characterData()->AttachedVFXOf(VFXType::Ability_Dash), nullptr);
    StepSeconds(0.5f + 0.5f + 2 * kFrame);
    // The target stood at 6 and the dash ends at 8, which is 2 beyond it.
    EXPECT_EQ(boss->transform()->position(), Vector3(0, 0, 8));
    EXPECT_EQ(Health(archer), 80.0f);  // within 3 of the boss for many frames, hit once
    EXPECT_TRUE(boss->isActionsEnabled);
    // a second dash back hits again
    StepSeconds(0.5f);
    // The first dash must have ended, since a second one would otherwise be refused and hit
    // nobody. Each dash keeps its own account of who was hit, so the way back takes another 20: 80
    // becomes 60.
    ASSERT_EQ(counting->ends, 1);
    abilities->Dash(*record, AnimationCurve(), 0.5f);
    StepSeconds(1.1f);
    EXPECT_EQ(Health(archer), 60.0f);
}

// A meteor charges for 0.25 s and then falls for the given second, so the first strikes at about
// 1.25 s. The second is cast at about 0.27 s and strikes at about 1.52 s. The steps stop between
// the two impacts, at about 1.32 s, and again after both.
TEST_F(AbilityActionsTest, TwoMeteorsFallAtOnceAndTheFirstImpactFreesTheUser) {
    EnemyCharacter* boss = Boss();
    PlayerCharacter* archer = Archer({0, 0, 6});
    auto record = Engage(boss, archer);
    abilities->Meteor(*record, 1.0f);
    EXPECT_EQ(Playing(VFXType::Cast_Fire_Attack).size(), 1u);
    EXPECT_FALSE(boss->isActionsEnabled);
    ASSERT_EQ(level->transform()->childCount(), 1);
    Transform* first = level->transform()->GetChild(0);
    EXPECT_EQ(first->position(), Vector3(0, 20, 6));
    StepSeconds(0.25f + kFrame);
    EXPECT_EQ(counting->ends, 1);  // charged: the ability counts as ended
    EXPECT_EQ(first->localScale(), Vector3(3, 3, 3));
    // Moves the archer 4.5 away from the first meteor's landing point; the second is aimed at this
    // new place, so only that one hurts it.
    archer->transform()->SetPosition({0, 0, 10.5f});
    abilities->Meteor(*record, 1.0f);
    ASSERT_EQ(level->transform()->childCount(), 2);
    StepSeconds(0.5f);
    // Halfway through its fall from 20 to 0.5 the meteor should be near 10.25.
    EXPECT_NEAR(first->position().y, 20.0f - 19.5f * 0.5f, 0.5f);
    StepSeconds(0.55f);
    // the first one struck where the archer stood: out of its reach now
    EXPECT_EQ(Health(archer), 100.0f);
    EXPECT_TRUE(boss->isActionsEnabled);
    EXPECT_EQ(Playing(VFXType::Explosion_Meteor).size(), 1u);
    EXPECT_EQ(Playing(VFXType::Explosion_Meteor)[0]->transform()->position(), Vector3(0, 0.5f, 6));
    StepSeconds(0.5f);
    EXPECT_EQ(Health(archer), 80.0f);
    EXPECT_EQ(level->transform()->childCount(), 0);
    EXPECT_EQ(counting->ends, 2);
}

TEST_F(AbilityActionsTest, SpawnCreepsSummonsOneCreepOnTheUsersTargetPerUse) {
    GameObject* creepTemplate = templates.CreateGameObject("Creep");
    creepTemplate->layer = LayerMask::NameToLayer("Enemy");
    auto* creepStats = creepTemplate->AddComponent<CharacterData>();
    creepStats->stats.health = 10.0f;
    auto* creepFigure = creepTemplate->AddComponent<EnemyCharacter>();
    creepFigure->_characterData = creepStats;
    EnemyCharacter* boss = Boss({2, 0, 1});
    PlayerCharacter* archer = Archer({0, 0, 30});
    auto record = Engage(boss, archer);
    abilities->SpawnCreeps(*record, creepTemplate, 1.0f);
    ASSERT_EQ(level->transform()->childCount(), 1);
    Transform* creep = level->transform()->GetChild(0);
    EnemyCharacter* summoned = creep->gameObject()->GetComponent<EnemyCharacter>();
    ASSERT_NE(summoned, nullptr);
    EXPECT_LE(Vector3::Distance(creep->position(), Vector3(2, 0, 1)), 3.0f);
    EXPECT_EQ(creep->position().y, 0.0f);
    EXPECT_EQ(creep->localScale(), Vector3::one() * 0.75f);
    EXPECT_EQ(Playing(VFXType::Buff_Creep_Spawn).size(), 2u);
    // The creep takes over its summoner's target a frame after it appears, not in the call itself.
    EXPECT_EQ(summoned->Target.Get(), nullptr);
    StepFrames(1);
    EXPECT_EQ(summoned->Target.Get(), archer);
    // still resting: a second use is refused
    abilities->SpawnCreeps(*record, creepTemplate, 1.0f);
    // The refused use adds its end at once, while the first use reports its own only after the
    // rest, which brings the count to 2 below.
    EXPECT_EQ(counting->ends, 1);
    EXPECT_EQ(level->transform()->childCount(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(counting->ends, 2);
}

TEST_F(AbilityActionsTest, HealRestoresAHundredUpToTheMaximum) {
    struct Case {
        float damage, expected;
    };
    // Health starts at 200. After 50 damage, 150 + 100 is cut to the maximum of 200; after 150
    // damage, 50 + 100 gives 150, so the full hundred shows.
    for (const Case& c : {Case{50.0f, 200.0f}, Case{150.0f, 150.0f}}) {
        SCOPED_TRACE(c.damage);
        EnemyCharacter* boss = Boss(Vector3::zero(), 200.0f);
        PlayerCharacter* archer = Archer({0, 0, 30});
        auto record = Engage(boss, archer);
        Hit(boss, nullptr, static_cast<int>(c.damage));
        abilities->Heal(*record);
        // Checks on both sides of the moment of healing: nothing yet at 0.4 s, all of it by 0.6 s.
        StepSeconds(0.4f);
        EXPECT_EQ(Health(boss), 200.0f - c.damage);
        StepSeconds(0.2f);
        EXPECT_EQ(Health(boss), c.expected);
        EXPECT_EQ(Playing(VFXType::Ability_Heal).size(), 1u);
        StepSeconds(0.5f);
        EXPECT_EQ(counting->ends, 1);
        counting->ends = 0;
        Clear(boss, archer);
        // Effects outlive the figures, so they are switched off here; otherwise the next case
        // would count this one's effect as well.
        for (GameObject* g : Playing(VFXType::Ability_Heal)) g->SetActive(false);
    }
}

TEST_F(AbilityActionsTest, AFallenUserHurtsNoOneWithItsRunningActions) {
    EnemyCharacter* boss = Boss();
    PlayerCharacter* archer = Archer({0, 0, 3}, 1000.0f);
    auto twirl = Engage(boss, archer);
    auto meteor = Record(boss, counting);
    abilities->Twirl(*twirl, 3.0f, 5);
    abilities->Meteor(*meteor, 1.5f);
    // By now the twirl has been burning for about half a second, while the meteor is still in the
    // air: it is due at 0.25 + 1.5 = 1.75 s. The 1.5 s stepped after the death run past that
    // moment, so unchanged health covers both actions.
    StepSeconds(1.0f);
    const float hurt = Health(archer);
    EXPECT_LT(hurt, 1000.0f);
    Hit(boss, nullptr, 10000);
    ASSERT_TRUE(boss->isDead);
    const Vector3 fallenAt = boss->transform()->position();
    StepSeconds(1.5f);
    EXPECT_EQ(Health(archer), hurt);
    EXPECT_EQ(boss->transform()->position(), fallenAt);
    EXPECT_EQ(counting->ends, 2);  // both still report their end once
}

TEST_F(AbilityActionsTest, SwitchingTheUserOffEndsItsActionsWithoutBlockingThemLater) {
    EnemyCharacter* boss = Boss();
    PlayerCharacter* archer = Archer({0, 0, 6});
    auto record = Engage(boss, archer);
    abilities->Meteor(*record, 1.0f);
    abilities->Heal(*record);
    ASSERT_EQ(level->transform()->childCount(), 1);
    boss->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(level->transform()->childCount(), 0);  // no meteor left hanging in the air
    boss->gameObject()->SetActive(true);
    // Clears whatever the interrupted actions reported, so that the count below belongs to the new
    // heal alone. A refusal would raise it to 1 within the call.
    counting->ends = 0;
    abilities->Heal(*record);
    EXPECT_EQ(counting->ends, 0);  // started, not refused
    StepSeconds(1.1f);
    EXPECT_EQ(counting->ends, 1);
}

}  // namespace
