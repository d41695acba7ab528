/*
 * Tests how an enemy decides and how it leaves the fight. Each frame it may sense the player, pass
 * the target on to its neighbours, then chase or attack; being suspended, stunned or dead stops
 * this. Enemies enter a shared set when enabled and leave it when disabled or killed, and tests
 * read that set to see who is still in play. A boss differs in three ways: it is never left
 * behind, the bulk switch-off can spare it, and its death wins the level. The last tests cover the
 * spawner that creates enemies from a template.
 */
#include "game/characters/EnemyCharacter.h"

#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/characters/EnemyController.h"
#include "engine/data/Reflect.h"
#include "tests/game/characters/EnemyFixture.h"

/// Notes, as it wakes, the stored level number (whether the level had been won already).
class EnemyTestWinProbe : public Behaviour {
public:
    // Static because the test has no pointer to the copy that wakes and must read the value
    // afterwards. It is -1 before any wake and also when there is no game data.
    static inline int levelAtAwake = -1;
    void Awake() override { levelAtAwake = GameData::Instance() ? GameData::Instance()->Level() : -1; }
};

FW_REFLECT(EnemyTestWinProbe) {}

namespace {

class EnemyCharacterTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // A chance below zero rules out critical hits, so health can be compared with exact
        // numbers such as 95.
        settings->playerParameters.criticalChance = -1.0f;
    }
    bool InSet(const Character* c) const { return enemies->Contains(c); }
};

// Only the scout can see the archer. The other two stand 9.9 and 10.5 to its side, on either side
// of the rally radius of 10. They are just 0.6 apart, so the far one staying without a target also
// shows that a figure which was rallied does not rally others in turn.
TEST_F(EnemyCharacterTest, SensesThePlayerWithinFovRadiusAndRalliesItsGroup) {
    struct Case {
        const char* what;
        float distance;
        bool senses;
    };
    const Case cases[] = {
        {"well inside", 6.0f, true},
        {"exactly at the radius", 8.0f, true},
        {"just beyond", 8.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerCharacter* archer = Archer(Vector3::zero());
        EnemySetup s;
        s.fovRadius = 8.0f;
        // Nobody moves, so the distances of the table hold until they are checked.
        s.moveSpeed = 0.0f;
        EnemyCharacter* scout = Foe("Scout", {0, 0, c.distance}, s);
        s.fovRadius = 1.0f;  // these two would never see the archer themselves
        EnemyCharacter* near = Foe("Near", {9.9f, 0, c.distance}, s);
        EnemyCharacter* far = Foe("Far", {10.5f, 0, c.distance}, s);
        StepFrames(2);
        EXPECT_EQ(scout->Target.Get(), c.senses ? archer : nullptr);
        EXPECT_EQ(near->Target.Get(), c.senses ? archer : nullptr);
        EXPECT_EQ(far->Target.Get(), nullptr);
        for (Character* ch : {static_cast<Character*>(archer), static_cast<Character*>(scout),
                              static_cast<Character*>(near), static_cast<Character*>(far)})
            Object::Destroy(ch->gameObject());
        // The figures must be gone before the next row, or they would be found by its sensing and
        // rallying.
        StepFrames(1);
    }
}

TEST_F(EnemyCharacterTest, AttacksWithinWeaponReachAndRunsBeyondIt) {
    struct Case {
        const char* what;
        float distance;
        bool attacks;
    };
    // The reach itself still counts as within reach; one hundredth more makes the goblin run.
    const Case cases[] = {{"at the reach", 2.0f, true}, {"just beyond it", 2.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerCharacter* archer = Archer({0, 0, c.distance});
        EnemySetup s;
        s.reach = 2.0f;
        s.moveSpeed = 6.0f;
        EnemyCharacter* goblin = Foe("Goblin", Vector3::zero(), s);
        StepFrames(1);  // the weapon is equipped at the figure's start
        // Assigned only after the first frame: with a target but no weapon yet, the goblin could
        // not show the choice between attacking and running.
        goblin->Target = archer;
        StepFrames(1);
        if (c.attacks) {
            EXPECT_EQ(goblin->state, CharacterState::Idle);
            EXPECT_EQ(goblin->transform()->position(), Vector3::zero());
            EXPECT_EQ(Health(archer), 95.0f);  // the first blow lands at once
        } else {
            EXPECT_EQ(goblin->state, CharacterState::Run);
            // One frame of running at 6 per second covers 0.1.
            EXPECT_NEAR(goblin->transform()->position().z, 6.0f * kFrame, 1e-5f);
            EXPECT_EQ(Health(archer), 100.0f);
        }
        Object::Destroy(archer->gameObject());
        Object::Destroy(goblin->gameObject());
        StepFrames(1);
    }
}

// The archer is 10 away, since 8, 6 and 10 form a right triangle, so the unit direction is (0.8,
// 0, 0.6). One frame at speed 3 moves the goblin 0.05 along it, whichever way it is still facing.
TEST_F(EnemyCharacterTest, ChasesStraightAtTheMoveSpeedStatAndTurnsToTheTarget) {
    PlayerCharacter* archer = Archer({8, 0, 6});
    EnemySetup s;
    s.moveSpeed = 3.0f;
    EnemyCharacter* goblin = Foe("Goblin", Vector3::zero(), s);
    goblin->rotationSpeed = 2.0f;
    goblin->Target = archer;
    StepFrames(1);
    const Vector3 toArcher = Vector3(8, 0, 6).normalized();
    EXPECT_EQ(goblin->transform()->position(), toArcher * (3.0f * kFrame));
    // the forward vector steps by at most frame time × rotation speed
    const float turned = Vector3::Distance(goblin->transform()->forward(), Vector3::forward());
    // The step is at most 2.0 / 60, about 0.033. The forward vector keeps unit length, so the
    // distance it ends up from its start can be somewhat shorter than the step, which the factor
    // 0.8 allows for.
    EXPECT_GT(turned, 0.8f * 2.0f * kFrame);
    EXPECT_LE(turned, 2.0f * kFrame + 1e-5f);
    StepSeconds(1.5f);
    EXPECT_GT(Vector3::Dot(goblin->transform()->forward(), toArcher), 0.999f);
    // 91 frames have passed: 10 - 4.5 - 0.05 leaves 5.45.
    EXPECT_NEAR(Vector3::Distance(goblin->transform()->position(), Vector3(8, 0, 6)),
                10.0f - 3.0f * 1.5f - 3.0f * kFrame, 0.06f);
}

TEST_F(EnemyCharacterTest, IsLeftBehindOnlyWhenThePlayerIsFarAheadAndItIsNoBoss) {
    struct Case {
        const char* what;
        float playerZ;
        bool boss;
        bool leftBehind;
    };
    const Case cases[] = {
        {"player 20.5 ahead", 20.5f, false, true},
        {"player 20.5 behind", -20.5f, false, false},
        {"player 19.9 ahead", 19.9f, false, false},
        {"boss with the player 20.5 ahead", 20.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerCharacter* archer = Archer({0, 0, c.playerZ});
        EnemySetup s;
        s.boss = c.boss;
        s.moveSpeed = 6.0f;
        EnemyCharacter* goblin = Foe("Goblin", Vector3::zero(), s);
        goblin->Target = archer;
        // Membership is confirmed first, so that its absence later can only come from the frame in
        // between.
        ASSERT_TRUE(InSet(goblin));
        StepFrames(1);
        // it moved in that frame, then dropped out
        EXPECT_NEAR(std::abs(goblin->transform()->position().z), 6.0f * kFrame, 1e-5f);
        EXPECT_EQ(goblin->gameObject()->activeSelf(), !c.leftBehind);
        EXPECT_EQ(InSet(goblin), !c.leftBehind);
        Object::Destroy(archer->gameObject());
        Object::Destroy(goblin->gameObject());
        StepFrames(1);
    }
}

// The archer stands 5 away in every row, so a missing target comes from the condition under test
// and not from distance.
TEST_F(EnemyCharacterTest, MakesNoDecisionWhileSuspendedStunnedOrDeadOrWithoutAPlayer) {
    struct Case {
        const char* what;
        int how;
    };
    const Case cases[] = {{"actions off", 0}, {"stunned", 1}, {"dead", 2}, {"no player figure", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerCharacter* archer = Archer({0, 0, 5});
        EnemyCharacter* goblin = Foe("Goblin", Vector3::zero());
        switch (c.how) {
            case 0:
                goblin->EnableActions(false);
                break;
            case 1: {
                CharacterData::StatModifier stun;
                stun.disabled = true;
                // The stun lasts 5 s, far longer than the ten frames stepped.
                goblin->characterData()->AddTimedModifier(stun, 5.0f, "Stun");
                break;
            }
            case 2:
                // Only the flag is set, without Die, so the figure stays active and has the chance
                // to decide.
                goblin->isDead = true;
                break;
            case 3:
                // The archer stays in the scene; only the reference through which enemies find the
                // player is cleared.
                controller->character = nullptr;
                break;
        }
        StepFrames(10);
        EXPECT_EQ(goblin->Target.Get(), nullptr);
        EXPECT_EQ(goblin->transform()->position(), Vector3::zero());
        EXPECT_EQ(Health(archer), 100.0f);
        // Switching actions back on lets the goblin find the archer within two frames, which
        // proves it was only held back.
        if (c.how == 0) {
            goblin->EnableActions(true);
            StepFrames(2);
            EXPECT_EQ(goblin->Target.Get(), archer);
        }
        Object::Destroy(archer->gameObject());
        Object::Destroy(goblin->gameObject());
        StepFrames(1);
    }
}

// Three changes are expected: a leaves, a returns, b dies. Disabling a twice and adding it while
// it is a member raise no event.
TEST_F(EnemyCharacterTest, JoinsTheSetWhenEnabledAndLeavesItWhenDisabledOrDead) {
    EnemyCharacter* a = Foe("A", {0, 0, 30});
    EnemyCharacter* b = Foe("B", {3, 0, 30});
    ASSERT_EQ(enemies->Items.size(), 2u);
    int changes = 0;
    std::vector<Character*> changed;
    enemies->OnEventRaised.AddListener([&] { ++changes; });
    enemies->OnObjectEventRaised.AddListener([&](Character* c) { changed.push_back(c); });
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(InSet(a));
    a->gameObject()->SetActive(true);
    // A figure that returns goes to the end of the list, not to its old slot.
    EXPECT_EQ(enemies->Items.back().Get(), a);
    EXPECT_EQ(a->_baseSpawnPosition, Vector3(0, 0, 30));
    enemies->Add(a);  // already a member: nothing happens
    Hit(b, nullptr, 1000);
    EXPECT_FALSE(InSet(b));
    EXPECT_FALSE(b->collider()->enabled());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(changed, (std::vector<Character*>{a, a, b}));
    // the listeners' counters end with this test; the figures go later
    enemies->OnEventRaised.RemoveAllListeners();
    enemies->OnObjectEventRaised.RemoveAllListeners();
}

// The spawn place is recorded on each enable, so the second one moves it from (2, 0, 40) to (5, 0,
// 42). The last move to (6, 0, 44) is not recorded, and the rewards appear around (5, 0, 42): the
// chest 1 below, the burst 1 above.
TEST_F(EnemyCharacterTest, BossDeathWinsFirstThenDropsTheChestAndTheMoneyBurst) {
    GameObject* chestTemplate = templates.CreateGameObject("Chest");
    chestTemplate->AddComponent<EnemyTestWinProbe>();
    core->chest = chestTemplate;
    const int levelBefore = data->Level();
    EnemySetup s;
    s.boss = true;
    EnemyCharacter* boss = Foe("Boss", {2, 0, 40}, s);
    boss->transform()->SetPosition({5, 0, 42});  // it moved after it was enabled
    // switched off and on again: its death still runs once
    boss->gameObject()->SetActive(false);
    boss->gameObject()->SetActive(true);
    boss->transform()->SetPosition({6, 0, 44});
    // Cleared right before the blow, so the value read afterwards comes from the chest this death
    // creates.
    EnemyTestWinProbe::levelAtAwake = -1;
    Hit(boss, nullptr, 1000);
    EXPECT_EQ(EnemyTestWinProbe::levelAtAwake, levelBefore + 1);  // the level was won when the chest appeared
    EXPECT_EQ(data->Level(), levelBefore + 1);
    // Counting chests, bursts and levels shows that enabling the boss twice did not double what
    // its death does.
    std::vector<GameObject*> chests;
    for (Transform* t : level->transform()->children())
        if (t->gameObject()->GetComponent<EnemyTestWinProbe>()) chests.push_back(t->gameObject());
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0]->transform()->position(), Vector3(5, -1, 42));
    int bursts = 0;
    for (auto& v : vfx->m_Instances[static_cast<size_t>(VFXType::Blast_Money_Big)])
        if (v->Effect->activeSelf()) {
            ++bursts;
            EXPECT_EQ(v->Effect->transform()->position(), Vector3(5, 1, 42));
        }
    EXPECT_EQ(bursts, 1);
    EXPECT_FALSE(boss->collider()->enabled());
    EXPECT_FALSE(InSet(boss));
}

TEST_F(EnemyCharacterTest, AGoblinsDeathNeitherWinsNorDropsAChest) {
    // A chest is available, so its absence comes from the goblin not being a boss.
    core->chest = templates.CreateGameObject("Chest");
    const int levelBefore = data->Level();
    EnemyCharacter* goblin = Foe("Goblin", {0, 0, 10});
    Hit(goblin, nullptr, 1000);
    EXPECT_TRUE(goblin->isDead);
    EXPECT_EQ(data->Level(), levelBefore);
    EXPECT_EQ(level->transform()->childCount(), 0);
    EXPECT_FALSE(goblin->collider()->enabled());
}

// An empty set sums to 0, and the three goblins give 2 + 3 + 5 = 10.
TEST_F(EnemyCharacterTest, EnemySetSumsLevelsAndSwitchesOffAllButTheBoss) {
    EXPECT_EQ(enemies->GetEnemiesLevel(), 0);
    std::vector<EnemyCharacter*> goblins;
    for (int lv : {2, 3, 5}) {
        EnemySetup s;
        s.level = lv;
        goblins.push_back(Foe("Goblin", {static_cast<float>(lv), 0, 30}, s));
    }
    EXPECT_EQ(enemies->GetEnemiesLevel(), 10);
    EnemySetup bs;
    bs.boss = true;
    EnemyCharacter* boss = Foe("Boss", {0, 0, 50}, bs);
    // Every figure switched off leaves the set by itself, so just the boss remains; DisableAll
    // then takes it too.
    enemies->DisableAllNoBoss();
    ASSERT_EQ(enemies->Items.size(), 1u);
    EXPECT_EQ(enemies->Items[0].Get(), boss);
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    for (EnemyCharacter* g : goblins) EXPECT_FALSE(g->gameObject()->activeSelf());
    enemies->DisableAll();
    EXPECT_TRUE(enemies->Items.empty());
    EXPECT_FALSE(boss->gameObject()->activeSelf());
}

TEST_F(EnemyCharacterTest, SpawnerCreatesItsEnemyAtItsPlaceWhenItStarts) {
    GameObject* tmpl = Resources::Load("Templates/Characters/Goblin");
    ASSERT_NE(tmpl, nullptr);
    ASSERT_NE(tmpl->GetComponent<EnemyCharacter>(), nullptr);
    EnabledEnemiesDataSO* shared = tmpl->GetComponent<EnemyCharacter>()->_enabledEnemiesDataSO.Get();
    ASSERT_NE(shared, nullptr);
    // The loaded template refers to its own shared set, so the test compares against the count
    // found here and does not assume an empty one.
    const size_t before = shared->Items.size();
    GameObject* point = Create("Spawner", level->transform());
    point->transform()->SetPosition({1, 0, 25});
    point->transform()->SetEulerAngles({0, 180, 0});
    GameObject* dummy = Create("Dummy", point->transform());
    // Kept inactive while its fields are filled in, so the spawner wakes with template and dummy
    // already set.
    point->SetActive(false);
    auto* spawner = point->AddComponent<EnemyController>();
    spawner->characterTemplate = tmpl;
    spawner->dummy = dummy;
    point->SetActive(true);
    // nothing yet: the level's set-up runs before the spawners start
    EXPECT_EQ(shared->Items.size(), before);
    StepFrames(1);
    EnemyCharacter* goblin = spawner->character.Get();
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->transform()->parent(), point->transform());
    // The point is turned by 180 degrees and away from the origin; a zero local position shows
    // that the enemy is placed relative to it.
    EXPECT_EQ(goblin->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(goblin->transform()->position(), Vector3(1, 0, 25));
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_EQ(shared->Items.size(), before + 1);
    EXPECT_EQ(shared->Items.back().Get(), goblin);
    // The goblin is a child of the point and goes with it, which also takes it out of the shared
    // set.
    Object::Destroy(point);
    StepFrames(1);
    EXPECT_EQ(shared->Items.size(), before);
}

// A missing template is reported once with the spawner's name, and the frame carries on without an
// enemy.
TEST_F(EnemyCharacterTest, SpawnerWithoutATemplateLogsAndSpawnsNothing) {
    GameObject* point = Create("Spawner");
    auto* spawner = point->AddComponent<EnemyController>();
    StepFrames(1);
    EXPECT_EQ(spawner->character.Get(), nullptr);
    EXPECT_EQ(Lines("EnemyController 'Spawner': no character template to spawn"), 1);
}

}  // namespace
