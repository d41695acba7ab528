// The game's own main scene and levels, played through the pointer as a
// finger would: the joystick during the run, taps at the chest, a swipe in
// the boss circle.
#include <algorithm>
#include <cmath>

#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/characters/EnemyCharacter.h"
#include "game/combat/AttackData.h"
#include "game/ui/CharacterBar.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/WeaponController.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/level/BossArea.h"
#include "game/level/ChestController.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "tests/game/MainSceneFixture.h"

namespace {

class LevelPlayTest : public MainSceneFixture {
protected:
    /// Boots the main scene at the stored level.
    void Boot(int level) {
        WriteUserDataFile(Format(R"({{"level":{0}}})", level));
        ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
        StepFrames(2);
        core = GameCore::Instance();
        controller = PlayerManager::Instance()->PlayerController.Get();
        ASSERT_TRUE(controller && controller->character);
        ASSERT_TRUE(controller->character->weaponController);  // the archer's bow
    }
    PlayerCharacter* archer() const { return controller->character.Get(); }
    /// Starts the level with an archer that outlives the road's enemies and
    /// traps, for the tests of what happens at its end.
    void StartSturdy() {
        core->StartLevel();
        archer()->characterData()->IncreaseHealth(1000000);
    }
    bool Shown(Behaviour* b) const { return b && b->gameObject()->activeSelf(); }
    /// Steps until done() holds or seconds pass; false on a timeout.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    /// The level's boss, or null.
    EnemyCharacter* Boss() const {
        for (EnemyCharacter* e : scene->FindObjectsOfType<EnemyCharacter>())
            if (e->isBoss) return e;
        return nullptr;
    }
    /// Kills c with one arrow of the archer.
    void Kill(Character* c) {
        AttackData hit(c, archer());
        hit.AddDamage(DamageType::Physical, 100000);
        c->characterData()->Damage(hit);
    }
    EnabledEnemiesDataSO* enemies() const { return core->enabledEnemiesDataSO.Get(); }
    /// The enemies of the set, each held by a Ref.
    std::vector<Ref<Character>> Members() const { return enemies()->Items; }

    GameCore* core = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(LevelPlayTest, ChestLevelFromStartToWinWithJoystickAndTaps) {
    Boot(1);
    ASSERT_EQ(core->CurrentLevel->gameObject()->name, "Level_1");
    ChestController* chest = core->CurrentLevel->chest.Get();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->money, 10);  // no enemies, a level-1 archer: level 1

    core->StartLevel();
    StepFrames(1);
    EXPECT_TRUE(controller->joystick->gameObject()->activeSelf());

    // A finger on the stick, pushed forward and to the right.
    const float cx = Screen::width * 0.5f, cy = Screen::height * 0.25f;
    PointerDown(cx, cy);
    StepFrames(1);
    PointerMove(cx + 30, cy + 80);
    StepSeconds(1);
    EXPECT_GT(archer()->transform()->localPosition().z, 1.0f);
    EXPECT_GT(archer()->transform()->localPosition().x, 0.5f);
    EXPECT_FALSE(archer()->AttackEnabled);  // a running archer does not shoot
    PointerUp();

    // The rest of the path: the archer stands while the path carries it.
    ASSERT_TRUE(StepUntil([&] { return controller->controlType() == ControlType::Tap; }, 40));
    GameCamera* camera = GameCamera::Instance();
    EXPECT_EQ(camera->state, CameraState::Chest);
    EXPECT_GE(controller->GetPathPercent(), 0.99f);
    EXPECT_EQ(archer()->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(log->Contains("NOTE: ShootAtChest. Need to chech on object different angles random point selection"));

    // Taps shoot at the chest until it is empty.
    const int money0 = GameData::Instance()->Money();
    for (int tap = 0; tap < 40 && chest->money > 0; ++tap) {
        PointerDown(cx, cy);
        StepFrames(1);
        PointerUp();
        StepFrames(10);
    }
    EXPECT_EQ(chest->money, 0);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    EXPECT_EQ(GameData::Instance()->Money() - money0, 45);  // 9 + 8 + ... + 0
    EXPECT_FALSE(Shown(GameUI::Instance()->_winScreen.Get()));
    ASSERT_TRUE(StepUntil([&] { return Shown(GameUI::Instance()->_winScreen.Get()); }, 1.5f));
    EXPECT_EQ(GameData::Instance()->Level(), 2);
}

TEST_F(LevelPlayTest, BossLevelWalksIntoTheCircleAndSwipesAroundIt) {
    Boot(3);
    ASSERT_EQ(core->CurrentLevel->gameObject()->name, "Level_3");
    BossArea* area = core->CurrentLevel->bossArea.Get();
    StartSturdy();
    ASSERT_TRUE(StepUntil([&] { return controller->controlType() == ControlType::Circular; }, 40));
    EXPECT_FALSE(controller->pathFollowerEnabled());
    EXPECT_EQ(GameCamera::Instance()->state, CameraState::Boss3D);
    ASSERT_TRUE(StepUntil([&] { return GameInput::Instance()->EnableInputs; }, 3));
    const Vector3 centre = area->transform()->position();
    EXPECT_NEAR(Vector3::Distance(controller->transform()->position(), centre), area->radius, 1e-3f);

    // the boss is the archer's target once it stands in the circle, and arrows fly at it
    ASSERT_TRUE(StepUntil([&] { return archer()->Target && archer()->Target->isBoss; }, 1));
    EXPECT_EQ(archer()->state, CharacterState::Attack);
    auto flying = [] {
        int n = 0;
        for (const Ref<Projectile>& p : ProjectileManager::Instance()->projectiles())
            n += p && p->gameObject()->activeSelf();
        return n;
    };
    EXPECT_TRUE(StepUntil([&] { return flying() > 0; }, 1));

    const Vector3 before = controller->transform()->position();
    PointerDown(100, 300);
    StepFrames(1);
    PointerMove(200, 300);
    StepSeconds(1);
    PointerUp();
    StepFrames(1);
    const Vector3 after = controller->transform()->position();
    EXPECT_GT(Vector3::Distance(before, after), 1.0f);
    // the controller trails its point on the ring a little inside it
    EXPECT_NEAR(Vector3::Distance(after, centre), area->radius, 0.06f * area->radius);
    StepSeconds(0.5f);  // the turn toward the centre catches up
    Vector3 toCentre = (centre - after).normalized();
    EXPECT_GT(Vector3::Dot(controller->transform()->forward(), toCentre), 0.95f);
}

TEST_F(LevelPlayTest, ArcherDeathLosesTheLevel) {
    Boot(2);
    core->StartLevel();
    StepSeconds(1);
    archer()->Die(Vector3::forward());
    EXPECT_TRUE(Shown(GameUI::Instance()->_loseScreen.Get()));
    EXPECT_FALSE(controller->joystick->gameObject()->activeSelf());
    EXPECT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_EQ(GameData::Instance()->Level(), 2);
}

// Each level's spawner points make its enemies when the level starts:
// goblins on level 1, goblins and warriors on level 2, and on level 3 also
// the boss standing in its circle with its abilities.
TEST_F(LevelPlayTest, SpawnersMakeEachLevelsEnemiesOnTheRoad) {
    struct Case {
        int level;
        bool warriors;
        bool boss;
    };
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("level {0}", c.level));
        Boot(c.level);
        Transform* root = core->CurrentLevel->transform();
        int goblins = 0, warriors = 0, bosses = 0;
        for (const Ref<Character>& m : Members()) {
            ASSERT_TRUE(m);
            const std::string& name = m->gameObject()->name;
            goblins += name.rfind("Goblin_", 0) == 0;
            warriors += name.rfind("Warrior_", 0) == 0;
            bosses += m->isBoss;
            bool underLevel = false;
            for (Transform* t = m->transform(); t; t = t->parent()) underLevel |= t == root;
            EXPECT_TRUE(underLevel) << name;
            // along the road, before the finish line
            EXPECT_LT(std::fabs(m->transform()->position().x), 6.0f) << name;
            if (!m->isBoss) {
                EXPECT_LT(m->transform()->position().z, root->Find("FinishLine")->position().z) << name;
            }
        }
        EXPECT_GE(goblins, 4);
        EXPECT_EQ(warriors > 0, c.warriors);
        EXPECT_EQ(bosses, c.boss ? 1 : 0);
        if (c.boss) {
            EnemyCharacter* boss = Boss();
            ASSERT_TRUE(boss && boss->abilityController);
            EXPECT_GE(boss->abilityController->abilitiesData().size(), 3u);
            // the figure's own size: the level does not scale it
            EXPECT_EQ(boss->transform()->localScale(),
                      Resources::Load(Format("Templates/Characters/{0}", boss->gameObject()->name))->transform()->localScale());
            const BossArea* area = core->CurrentLevel->bossArea.Get();
            EXPECT_LT(Vector3::Distance(boss->transform()->position(), area->transform()->position()), area->radius);
        }
        TearDown();
        SetUp();
    }
}

// The boss's death wins the level once and drops one chest, which is
// decoration: its bar is hidden and its collider off, so arrows pass it.
TEST_F(LevelPlayTest, BossDeathWinsOnceAndDropsOneChestWithItsBarHidden) {
    Boot(3);
    StartSturdy();
    ASSERT_TRUE(StepUntil([&] { return controller->controlType() == ControlType::Circular; }, 40));
    StepSeconds(3);
    EnemyCharacter* boss = Boss();
    ASSERT_NE(boss, nullptr);
    const Vector3 spawn = boss->_baseSpawnPosition;
    Kill(boss);
    StepSeconds(3);  // arrows still in flight, the ragdoll falls
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "round_end 3 1"), 1);
    EXPECT_EQ(GameData::Instance()->Level(), 4);
    EXPECT_TRUE(Shown(GameUI::Instance()->_winScreen.Get()));
    const auto chests = core->CurrentLevel->gameObject()->GetComponentsInChildren<ChestController>(true);
    ASSERT_EQ(chests.size(), 1u);
    ChestController* chest = chests[0];
    EXPECT_EQ(chest->transform()->position(), spawn + Vector3::down());
    ASSERT_TRUE(chest->_characterBar);
    EXPECT_FALSE(chest->_characterBar->gameObject()->activeSelf());
    const Collider* trigger = chest->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_EQ(chest->money, chest->baseMoney());  // no arrow took money out of it
}

// Replacing a level takes its enemies out of the shared set in the same
// frame: after a win on the boss level the next level (4, whose enemies all
// come from spawner points) starts with an empty set, which its spawners
// fill a frame later with enemies of the new level only.
TEST_F(LevelPlayTest, ReplacingALevelEmptiesTheEnemySet) {
    Boot(3);
    StartSturdy();
    StepSeconds(6);  // the first goblins chase the archer
    std::vector<Ref<Character>> old = Members();
    ASSERT_GE(old.size(), 5u);
    ASSERT_TRUE(StepUntil([&] { return controller->controlType() == ControlType::Circular; }, 40));
    Kill(Boss());
    ASSERT_TRUE(StepUntil([&] { return Shown(GameUI::Instance()->_winScreen.Get()); }, 1));
    LevelController* previous = core->CurrentLevel.Get();
    core->NextLevel();
    ASSERT_TRUE(StepUntil([&] { return core->CurrentLevel.Get() != previous; }, 2));
    EXPECT_EQ(core->CurrentLevel->gameObject()->name, "Level_4");
    EXPECT_TRUE(enemies()->Items.empty());
    for (const Ref<Character>& o : old) EXPECT_FALSE(o);  // the old level's enemies are gone
    StepFrames(1);
    ASSERT_GE(enemies()->Items.size(), 4u);
    Transform* root = core->CurrentLevel->transform();
    for (const Ref<Character>& m : Members()) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->transform()->parent()->parent(), root);  // the spawner point's copy
    }
}

}  // namespace
