/*
 * Polls the pointer once per frame in a coroutine and turns its movement into MoveDelta calls on
 * the player controller, while press and release switch control through the PlayerManager. The
 * coroutine can keep running while EnableInputs is false; it then just waits.
 */
#include "game/player/GameInput.h"

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerController.h"

GameInput* GameInput::Instance() { return FindInstance(_Instance); }

void GameInput::ActivateController() {
    // Two routines at once would deliver each movement twice.
    if (touchHandleRoutine) StopCoroutine(touchHandleRoutine);
    touchHandleRoutine = StartCoroutine(TouchHandle());
}

void GameInput::DeactivateController() {
    if (touchHandleRoutine) StopCoroutine(touchHandleRoutine);
}

// The kept handle says nothing about running, so the scene's coroutine list is asked.
bool GameInput::controllerActive() const {
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    return s && touchHandleRoutine && s->coroutines().IsRunning(touchHandleRoutine);
}

Coroutine GameInput::TouchHandle() {
    co_await NextFrame();
    for (;;) {
        if (EnableInputs) {
            PlayerManager* manager = PlayerManager::Instance();
            if (Input::GetMouseButtonDown(0)) {
                _touchedPosition = _startTouchPosition = Input::mousePosition();
                if (manager) manager->EnableControl(true);
            }
            // Looked up again: the down step may have changed the scene.
            ::PlayerController* controller = manager ? manager->PlayerController.Get() : nullptr;
            if (Input::GetMouseButton(0)) {
                const Vector3 position = Input::mousePosition();
                // For a finger at 100, 112, then 115 pixels, sliding sends 12 and 3, circle
                // steering 12 and 15.
                if (controller) controller->MoveDelta(position - _startTouchPosition);
                // Circle steering measures from the touch-down point, sliding from the last frame.
                if (!controller || controller->controlType() != ControlType::Circular) _startTouchPosition = position;
            }
            if (Input::GetMouseButtonUp(0)) {
                // A zero delta clears the figure's steering direction, so it straightens up.
                if (controller) controller->MoveDelta(Vector3::zero());
                if (manager) manager->EnableControl(false);
            }
        }
        co_await NextFrame();
    }
}

FW_REFLECT(GameInput) { type.Field("EnableInputs", &GameInput::EnableInputs); }
