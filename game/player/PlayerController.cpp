#include "game/player/PlayerController.h"

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/path/PathFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameSettings.h"
#include "game/level/BossArea.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"

void PlayerController::SpawnCharacter() {
    if (character) RemoveCharacter();
    GameObject* figure = nullptr;
    if (GameObject* tmpl = characterTemplate.Get()) {
        figure = Instantiate(tmpl);
        figure->transform()->SetParent(transform(), true);
        figure->transform()->SetLocalPosition(Vector3::zero());
        character = figure->GetComponent<PlayerCharacter>();
        if (!character) {
            Debug::Log(Format("SpawnCharacter: the character template '{0}' has no PlayerCharacter", tmpl->name));
            character = figure->AddComponent<PlayerCharacter>();
        }
        return;
    }
    // No template authored: an empty figure keeps the flow working.
    figure = GameObject::Create("PlayerCharacter", transform());
    character = figure->AddComponent<PlayerCharacter>();
}

void PlayerController::RemoveCharacter() {
    if (PlayerCharacter* c = character.Get()) Object::Destroy(c->gameObject());
    character = nullptr;
}

void PlayerController::ResetController() {
    if (PathFollower* f = _pathFollower.Get()) {
        f->SetEnabled(true);
        f->followSpeed = 0.0f;
        f->SetStartPosition(0.0f);
        f->SetDistance(0.0f);
    }
    _bossArea = nullptr;
    ControlEnabled = false;
}

void PlayerController::SetPath(SplinePath* path) {
    PathFollower* f = _pathFollower.Get();
    if (!f) return;
    f->SetPath(path);
    f->followSpeed = 0.0f;
    f->SetStartPosition(0.0f);
    f->SetDistance(0.0f);
    f->SetClipRange(0.05f, 1.0f);
}

void PlayerController::SetPathSpeed(float speed) {
    if (PathFollower* f = _pathFollower.Get()) f->followSpeed = speed;
}

float PlayerController::pathSpeed() const {
    PathFollower* f = _pathFollower.Get();
    return f ? f->followSpeed : 0.0f;
}

void PlayerController::EnablePathFollower(bool enable) {
    if (PathFollower* f = _pathFollower.Get()) f->SetEnabled(enable);
}

bool PlayerController::pathFollowerEnabled() const {
    PathFollower* f = _pathFollower.Get();
    return f && f->enabled();
}

float PlayerController::GetPathPercent() const {
    PathFollower* f = _pathFollower.Get();
    return f ? f->percent() : 1.0f;
}

void PlayerController::StartMove() {
    GameSettings* settings = GameSettings::Instance();
    SetPathSpeed(settings ? settings->cameraParameters.moveSpeed : 0.0f);
}

void PlayerController::StopMove() { SetPathSpeed(0.0f); }

void PlayerController::ChangeControls(ControlType type) {
    _controlType = type;
    bool touch = type == ControlType::Slide || type == ControlType::Circular;
    if (GameInput* input = GameInput::Instance()) input->EnableInputs = touch;
    if (GameObject* stick = joystick.Get()) stick->SetActive(type == ControlType::Joystick);
}

void PlayerController::SetBossArea(BossArea* area) { _bossArea = area; }

FW_REFLECT(PlayerController) {
    type.Field("_pathFollower", &PlayerController::_pathFollower)
        .Field("joystick", &PlayerController::joystick).Field("characterTemplate", &PlayerController::characterTemplate);
}
