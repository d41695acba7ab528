/*
 * Translates requests from the game flow, the levels and the screens into calls on the player
 * controller, the figure, the camera and the stored data. The controller reference is the shared
 * starting point, and methods that need it do nothing on it when it is null. The figure comes and
 * goes: InitPlayerController spawns it and ResetPlayerController removes it, so code that reaches
 * for it tests it too. Money and start level go to GameData first, and the screen or the figure is
 * refreshed afterwards.
 */
#include "game/core/PlayerManager.h"

#include "engine/data/Reflect.h"

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"

PlayerManager* PlayerManager::Instance() { return FindInstance(_Instance); }

void PlayerManager::Start() {
    if (!ClearPlayerData) return;
    if (GameData* data = GameData::Instance()) {
        // Only these three values are reset here.
        data->SetPlayerStartLevel(1);
        data->SetLevel(1);
        data->SetMoney(0);
    }
}

void PlayerManager::InitPlayerController() {
    ::PlayerController* pc = PlayerController.Get();
    if (!pc) return;
    // The camera follows the controller rather than the figure, so the target stays the same when
    // the figure is removed and spawned again.
    if (GameCamera* cam = GameCamera::Instance()) cam->Target = pc->transform();
    pc->SpawnCharacter();
}

void PlayerManager::EnablePlayerMove(bool enable) {
    ::PlayerController* pc = PlayerController.Get();
    if (!pc) return;
    // This flag is the difference from EnablePlayerControls, which starts or stops the movement
    // and leaves ControlEnabled alone.
    pc->ControlEnabled = enable;
    if (enable)
        pc->StartMove();
    else
        pc->StopMove();
}

void PlayerManager::EnablePlayerJoystic(bool enable) {
    // Touch input is on exactly when the joystick is asked to be off. It is switched even when
    // there is no controller.
    if (GameInput* input = GameInput::Instance()) input->EnableInputs = !enable;
    ::PlayerController* pc = PlayerController.Get();
    if (!pc) return;
    // Switching off only hides the joystick. The control type is left for the caller to choose, as
    // EnableBossBattle does with Slide.
    if (enable)
        pc->ChangeControls(ControlType::Joystick);
    else
        pc->ShowJoystick(false);
}

void PlayerManager::EnablePlayerControls(bool enable) {
    ::PlayerController* pc = PlayerController.Get();
    if (!pc) return;
    if (enable)
        pc->StartMove();
    else
        pc->StopMove();
}

void PlayerManager::EnableBossBattle(bool enable) {
    ::PlayerController* pc = PlayerController.Get();
    if (!pc) return;
    if (enable) {
        pc->EnablePathFollower(false);
        if (GameCamera* cam = GameCamera::Instance()) cam->SetBossCamera();
        GameCore* core = GameCore::Instance();
        LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
        // The area is null when there is no current level or the level has none.
        pc->SetBossArea(level ? level->bossArea.Get() : nullptr);
    } else {
        pc->EnablePathFollower(true);
        pc->ChangeControls(ControlType::Slide);
    }
}

void PlayerManager::ResetPlayerController() {
    // This also turns touch input back on, which the end of a chest level had switched off.
    EnablePlayerJoystic(false);
    if (::PlayerController* pc = PlayerController.Get()) {
        pc->RemoveCharacter();
        pc->ResetController();
    }
}

void PlayerManager::AddMoney(int amount) {
    // The sum stops at the int limits instead of wrapping: 2147483600 plus 100 gives 2147483647. A
    // negative amount takes money away.
    if (GameData* data = GameData::Instance()) data->SetMoney(Mathf::AddSaturated(data->Money(), amount));
    if (GameUI* ui = GameUI::Instance()) ui->UpdateMoneyScreen();
    // Only a gain is heard; spending or adding 0 is silent.
    if (amount > 0) AudioManager::Emit("MoneyCounted", transform()->position());
}

void PlayerManager::IncreasePlayerStartLevel(int amount) {
    // The stored level changes even when no figure is spawned.
    if (GameData* data = GameData::Instance()) data->SetPlayerStartLevel(Mathf::AddSaturated(data->PlayerStartLevel(), amount));
    ::PlayerController* pc = PlayerController.Get();
    if (PlayerCharacter* figure = pc ? pc->character.Get() : nullptr) figure->UpdateStartLevel(false);
}

void PlayerManager::EnableControl(bool enable) {
    Debug::Log("PLAYER TOUCHED SCREEN = " + ToText(enable));
    ::PlayerController* pc = PlayerController.Get();
    if (PlayerCharacter* figure = pc ? pc->character.Get() : nullptr) figure->EnableMove(enable);
}

FW_REFLECT(PlayerManager) {
    type.Field("PlayerController", &PlayerManager::PlayerController)
        .Field("ClearPlayerData", &PlayerManager::ClearPlayerData)
        .Method("EnablePlayerJoystic", &PlayerManager::EnablePlayerJoystic)
        .Method("EnableControl", &PlayerManager::EnableControl)
        .Method("IncreasePlayerStartLevel", &PlayerManager::IncreasePlayerStartLevel);
}
