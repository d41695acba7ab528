/*
 * Drives a level from load to replacement. Start and each transition call InitLevel, whose
 * coroutine instantiates the template and stores it in CurrentLevel; StartLevel then opens play,
 * and LevelWin or LevelLose closes it. The stored level number is the link between rounds:
 * LevelWin raises it, and the next load reads it back. RestartLevel and NextLevel therefore share
 * one delayed transition, with its handle in _transition so that only one is pending.
 */
#include "game/core/GameCore.h"

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/core/AudioManager.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/HapticManager.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/core/Quensa.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"

namespace {
constexpr int kLevelTemplateCount = 22;
constexpr float kTransitionDelay = 0.3f;
constexpr float kRevealDelay = 0.3f;
constexpr float kBossAggroDelay = 1.0f;

}  // namespace

GameCore* GameCore::Instance() { return FindInstance(_Instance); }

int GameCore::TemplateNumber(int level) {
    // Level 21 gives 21, 22 gives 0 and so 1, 23 gives 1 and 24 gives 2. The remainder keeps the
    // sign of a negative level, and LoadLevel deals with a number that has no template.
    int n = level % kLevelTemplateCount;
    return n == 0 ? 1 : n;
}

void GameCore::Awake() {
    Scene* s = gameObject()->scene();
    if (!s) return;
    // The members carry the same names as their types, so inside this class the types need the
    // leading "::".
    GameUI = s->FindObjectOfType<::GameUI>();
    GameData = s->FindObjectOfType<::GameData>();
    GameCamera = s->FindObjectOfType<::GameCamera>();
    GameInput = s->FindObjectOfType<::GameInput>();
}

void GameCore::Start() {
    ::GameUI* ui = GameUI.Get();
    if (ui && ui->_transitionScreen) ui->_transitionScreen->EnableTransition(false, 0.0f);
    if (::GameCamera* cam = GameCamera.Get()) cam->Follow = false;
    if (::GameInput* input = ::GameInput::Instance()) input->ActivateController();
    if (ui) {
        ui->ShowStartScreen(true);
        ui->UpdateLevelProgress(0.0f);
    }
    InitLevel();
}

void GameCore::InitLevel() { StartCoroutine(LoadLevel()); }

Coroutine GameCore::LoadLevel() {
    ::GameData* data = ::GameData::Instance();
    if (!data) {
        Debug::Log("LoadLevel() - no GameData in the scene");
        co_return;
    }
    const int n = TemplateNumber(data->Level());
    std::string name = Format("Levels/Level_{0}", isLevelDebug ? DebugLevelNumber : n);
    const GameObject* levelTemplate = Resources::Load(name);
    if (!levelTemplate) {
        // a broken install or a stored number no template serves: say so once
        Debug::LogFormat("LoadLevel() - Level at {0} - Not found! Back to level 1 (the stored level was {1})", name,
                         data->Level());
        // SetLevel also saves, so the return to level 1 outlasts this run.
        data->SetLevel(1);
        name = "Levels/Level_1";
        levelTemplate = Resources::Load(name);
    }
    if (!levelTemplate) {
        Debug::LogFormat("LoadLevel() - Error! Level at {0} - Not found!", name);
        co_return;
    }

    if (::GameUI* ui = GameUI.Get()) ui->EnableTransitionScreen(true, kRevealDelay);
    GameObject* level = Instantiate(levelTemplate, Vector3::zero(), Quaternion::identity());
    LevelController* controller = level ? level->GetComponent<LevelController>() : nullptr;
    if (!controller) {
        Debug::LogFormat("LoadLevel() - Error! Level at {0} has no LevelController on its root", name);
        // The instance is already in the scene, so it is removed here rather than left behind with
        // nothing referring to it.
        if (level) Object::Destroy(level);
        co_return;
    }
    // Set before Init, so code reached from Init already finds the new level here.
    CurrentLevel = controller;
    controller->Init();
    // Tutorials are dropped when template 1 comes round again, as at stored level 22 or 23. At
    // stored level 1 they stay, and also after the fallback above, which has just set the level to
    // 1.
    if (n == 1 && data->Level() >= 2) controller->EnableTutorials(false);
    if (::GameUI* ui = GameUI.Get()) {
        ui->UpdateLevelNumber(data->Level());
        ui->UpdateLevelProgressTargetImage(controller);
    }
    co_await NextFrame();
}

void GameCore::StartLevel() {
    ::GameData* data = ::GameData::Instance();
    if (::GameUI* ui = GameUI.Get()) ui->ShowGameScreen(true);
    if (data) {
        // Counted and saved before the event is sent, so a fourth attempt becomes 5 and is
        // reported as 5. The saturating add stops at the limit instead of overflowing.
        data->userData.attempt = Mathf::AddSaturated(data->userData.attempt, 1);
        data->SaveUserData();
        Quensa::FireRoundStartEvent(data->Level(), data->userData.attempt);
    }
    if (::GameInput* input = GameInput.Get()) input->EnableInputs = true;
    if (PlayerManager* pm = _playerManager.Get()) {
        pm->EnablePlayerJoystic(true);
        pm->EnablePlayerMove(true);
    }
}

void GameCore::LevelWin() {
    ::GameData* data = ::GameData::Instance();
    // Sent before the level is raised, so the event names the level just won: 7 is reported, then
    // 8 is stored.
    if (data) Quensa::FireRoundEndEvent(data->Level(), data->userData.attempt);
    HapticManager::HapticMedium();
    if (PlayerManager* pm = PlayerManager::Instance()) pm->EnablePlayerJoystic(false);
    if (PlayerManager* pm = _playerManager.Get()) pm->EnablePlayerMove(false);
    if (::GameInput* input = GameInput.Get()) input->EnableInputs = false;
    if (::GameUI* ui = GameUI.Get()) ui->ShowWinScreen(true);
    if (data) {
        // Stored at the win itself, not in NextLevel, so closing the game on the win screen does
        // not lose the progress.
        data->userData.level = Mathf::AddSaturated(data->userData.level, 1);
        data->SaveUserData();
    }
}

// The stored level is left alone, so the following transition loads the same level again.
void GameCore::LevelLose() {
    ::GameData* data = ::GameData::Instance();
    if (data) Quensa::FireRoundFailEvent(data->Level(), data->userData.attempt);
    HapticManager::HapticMedium();
    if (PlayerManager* pm = PlayerManager::Instance()) pm->EnablePlayerJoystic(false);
    if (PlayerManager* pm = _playerManager.Get()) pm->EnablePlayerMove(false);
    if (::GameInput* input = GameInput.Get()) input->EnableInputs = false;
    if (::GameUI* ui = GameUI.Get()) ui->ShowLoseScreen(true);
}

void GameCore::LevelBoss() {
    HapticManager::HapticMedium();
    if (PlayerManager* pm = _playerManager.Get()) pm->EnableBossBattle(true);
    if (::GameUI* ui = GameUI.Get()) ui->ShowBossBar(CurrentLevel.Get());
    StartCoroutine(StartBossBattle());
    AudioManager::Emit("BossBattle", transform()->position());
    // This only stores the name; the loop changes at the audio manager's next Update and lasts
    // until the transition asks for "Music" again.
    AudioManager::SetMusic("MusicBoss");
}

Coroutine GameCore::StartBossBattle() {
    co_await WaitForSeconds(kBossAggroDelay);
    // Looked up after the wait, because the manager, controller or figure may have changed during
    // that second. If no figure is found, the enemies' targets are set to null.
    PlayerManager* pm = PlayerManager::Instance();
    ::PlayerController* pc = pm ? pm->PlayerController.Get() : nullptr;
    PlayerCharacter* player = pc ? pc->character.Get() : nullptr;
    if (!enabledEnemiesDataSO) co_return;
    // The loop runs over a copy, so entries added or removed while targets are set cannot
    // invalidate it; entries whose object is gone are skipped.
    auto enemies = enabledEnemiesDataSO->Items;  // a target change may change the set
    for (auto& e : enemies)
        if (Character* c = e.Get()) c->Target = player;
}

void GameCore::RestartLevel() { BeginTransition(); }

// Same steps as RestartLevel: what differs is the stored level, which LevelWin has already raised.
void GameCore::NextLevel() { BeginTransition(); }

void GameCore::BeginTransition() {
    ::GameUI* ui = GameUI.Get();
    if (ui && ui->_transitionScreen) ui->_transitionScreen->EnableTransition(false, 0.0f);
    if (::GameCamera* cam = GameCamera.Get()) cam->Follow = false;
    HapticManager::HapticLight();
    // A second request within the 0.3 s delay cancels the first and starts the wait again, so the
    // level is replaced once.
    if (_transition) StopCoroutine(_transition);
    _transition = StartCoroutine(TranistionToNextLevel());
}

Coroutine GameCore::TranistionToNextLevel() {
    co_await WaitForSeconds(kTransitionDelay);
    if (PlayerManager* pm = _playerManager.Get()) pm->ResetPlayerController();
    // Weapon and arrow upgrades gathered in the old level end here; movement settings are kept.
    if (GameSettings* settings = GameSettings::Instance()) settings->ResetPlayerParameters();
    if (::GameUI* ui = GameUI.Get()) ui->ShowStartScreen(true);
    // Must come before InitLevel: loading overwrites CurrentLevel, and the old level would then
    // stay in the scene with no reference to destroy it by.
    if (LevelController* level = CurrentLevel.Get()) Object::Destroy(level->gameObject());
    // The only wait is over, so the handle is cleared and a later BeginTransition does not try to
    // stop a finished coroutine.
    _transition = {};
    InitLevel();
    AudioManager::SetMusic("Music");
}

void GameCore::Pause(bool enable) {
    PlayerManager* pm = _playerManager.Get();
    ::PlayerController* pc = pm ? pm->PlayerController.Get() : nullptr;
    if (!pc) return;
    if (enable) {
        pc->SetPathSpeed(0.0f);
    } else {
        GameSettings* settings = GameSettings::Instance();
        // The speed is read from the live settings, not remembered from before the pause, so a
        // change made meanwhile applies on resuming. Without settings the player stays at 0.
        pc->SetPathSpeed(settings ? settings->cameraParameters.moveSpeed : 0.0f);
    }
}

FW_REFLECT(GameCore) {
    type.Field("_playerManager", &GameCore::_playerManager)
        .Field("isLevelDebug", &GameCore::isLevelDebug)
        .Field("DebugLevelNumber", &GameCore::DebugLevelNumber)
        .Field("enabledEnemiesDataSO", &GameCore::enabledEnemiesDataSO)
        .Field("chest", &GameCore::chest)
        .Method("StartLevel", &GameCore::StartLevel)
        .Method("LevelWin", &GameCore::LevelWin)
        .Method("LevelLose", &GameCore::LevelLose)
        .Method("RestartLevel", &GameCore::RestartLevel)
        .Method("NextLevel", &GameCore::NextLevel)
        .Method("Pause", &GameCore::Pause);
}
