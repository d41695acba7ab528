// The boss battles as the player sees them: the bot plays the boss levels of
// the first three bosses and, through each whole fight, the camera keeps the
// archer and the whole boss on screen and clear of the HUD's top.
#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentData.h"
#include "game/characters/Character.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/player/CameraState.h"
#include "game/player/GameCamera.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_GameScreen.h"
#include "tests/support/TempDir.h"

namespace {

/// Pixels at the top of a 390×844 screen taken by the HUD (gear, money, level, boss bar).
constexpr float kHudTop = 175.0f;

/// Pixels from a boss's middle to its side on screen, about (arms and weapon out).
constexpr float kBossHalfWidth = 45.0f;

/// The point (world) is on screen below the HUD's top, at least `side` pixels from the left and right edges.
bool InView(const Camera& camera, Vector3 world, float side = 0.0f) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return s.z > 0.0f && s.x >= side && s.x <= Screen::width - side && s.y >= 0.0f && s.y <= Screen::height - kHudTop;
}

/// Plays stored level `level` with the bot; counts the frames of its boss
/// fight and those in which the boss and the archer were in view.
struct FightView {
    int frames = 0, bossSeen = 0, archerSeen = 0;
};

FightView PlayBossFight(int level) {
    FightView view;
    Scene scene(Scene::Kind::Live);
    if (!Resources::LoadScene("scenes/Main", scene)) return view;
    AutoplayBot bot;
    constexpr float dt = 1.0f / 60.0f;
    for (int i = 0; i < 90; ++i) scene.Step(dt);
    // an archer strong enough for the road and the fight, not so strong that
    // the boss falls before it has run through its abilities
    GameData::Instance()->SetLevel(level);
    GameData::Instance()->SetPlayerStartLevel(6);
    GameCore::Instance()->NextLevel();
    for (int frame = 0; frame < 12000; ++frame) {
        bot.BeforeFrame(scene);
        scene.Step(dt);
        const GameUI* ui = GameUI::Instance();
        const Character* boss = ui && ui->_gameScreen ? ui->_gameScreen->boss() : nullptr;
        const GameCamera* gameCamera = GameCamera::Instance();
        const Camera* camera = Camera::main();
        const PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
        const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
        if (!boss || boss->isDead || !archer || archer->isDead || !camera || !gameCamera) {
            if (view.frames > 0) break;
            continue;
        }
        if (gameCamera->state != CameraState::Boss3D) continue;
        ++view.frames;
        // the middle of each figure
        view.bossSeen += InView(*camera, boss->transform()->position() + Vector3::up() * 1.2f, kBossHalfWidth) ? 1 : 0;
        view.archerSeen += InView(*camera, archer->transform()->position() + Vector3::up() * 1.0f) ? 1 : 0;
    }
    return view;
}

}  // namespace

TEST(BossViewTest, ArcherAndBossStayOnScreenThroughTheFight) {
    TempDir dir;
    Debug::SetConsoleEnabled(false);
    Time::Reset();
    Input::Reset();
    Random::InitState(1);
    Screen::width = 390;
    Screen::height = 844;
    PersistentData::SetPath(dir.path());
    InstallDesktopServices();
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    for (int level : {3, 6, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const FightView view = PlayBossFight(level);
        ASSERT_GT(view.frames, 300) << "the bot never fought the boss";
        EXPECT_EQ(view.archerSeen, view.frames);
        // a boss at the top of its jump or at the end of a dash may touch the edge for a moment
        EXPECT_GE(view.bossSeen, view.frames * 98 / 100) << view.bossSeen << " of " << view.frames << " frames";
    }
    Analytics::UseSink(nullptr);
    Analytics::ResetState();
    Haptics::SetBackend(nullptr);
    PersistentData::SetPath("");
    Input::Reset();
    Resources::UnloadAll();
}
