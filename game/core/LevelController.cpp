#include "game/core/LevelController.h"

#include "engine/data/Reflect.h"

#include "engine/scene/GameObject.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/core/GameCore.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerManager.h"
#include "game/level/BossArea.h"
#include "game/player/PlayerController.h"
#include "engine/path/SplinePath.h"

void LevelController::Start() {
    PlayerManager* pm = PlayerManager::Instance();
    if (::PlayerController* pc = pm ? pm->PlayerController.Get() : nullptr) pc->SetPath(levelPath.Get());
}

void LevelController::Init() {
    if (PlayerManager* pm = PlayerManager::Instance()) pm->InitPlayerController();
}

void LevelController::EnableTutorials(bool enable) {
    for (auto& t : tutorialsObjects)
        if (GameObject* go = t.Get()) go->SetActive(enable);
}

void LevelController::OnBoss() {
    GameCore* core = GameCore::Instance();
    if (!core) return;
    if (EnabledEnemiesDataSO* enemies = core->enabledEnemiesDataSO.Get()) enemies->DisableAllNoBoss();
    core->LevelBoss();
}

void LevelController::OnFinish() {
    GameCore* core = GameCore::Instance();
    if (core)
        if (EnabledEnemiesDataSO* enemies = core->enabledEnemiesDataSO.Get()) enemies->DisableAllNoBoss();
    if (GameSettings* settings = GameSettings::Instance()) settings->playerParameters.projectileTracking = false;
    // The chest ending arrives with the chest; a level without one is won at once.
    if (core) core->LevelWin();
}

FW_REFLECT(LevelController) {
    type.Field("levelPath", &LevelController::levelPath)
        .Field("IsBossLevel", &LevelController::IsBossLevel)
        .Field("bossArea", &LevelController::bossArea)
        .Field("tutorialsObjects", &LevelController::tutorialsObjects)
        .Field("chestShoots", &LevelController::chestShoots)
        .Method("OnBoss", &LevelController::OnBoss)
        .Method("OnFinish", &LevelController::OnFinish);
}
