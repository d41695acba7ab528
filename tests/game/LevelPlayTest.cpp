// The game's own main scene and levels, played through the pointer as a
// finger would: the joystick during the run, taps at the chest, a swipe in
// the boss circle.
#include <cmath>

#include "engine/data/Resources.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/characters/Character.h"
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
#include "tests/game/GameFixture.h"

namespace {

class LevelPlayTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }
    void TearDown() override {
        GameFixture::TearDown();
        Resources::UnloadAll();
    }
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
    core->StartLevel();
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
    EXPECT_NEAR(Vector3::Distance(after, centre), area->radius, 0.3f);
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

}  // namespace
