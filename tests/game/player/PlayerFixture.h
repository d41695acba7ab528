/*
 * Builds a small live player setup in code and gives tests short ways to drive and read it. Build
 * wires settings, input, camera, stick, path and controller under one root; BuildAndSpawn then
 * attaches the path and makes the figure. The figure is a copy of a template kept in a separate
 * dormant scene, so changes to the template have to come before the spawn. Stick input goes
 * through the same pointer handlers that a finger would reach.
 */
#pragma once
#include <memory>

#include "engine/path/PathFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerManager.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameFixture.h"

/// The player's long-lived objects built in code: tuning values, touch
/// input, camera, the player manager with its controller on a straight
/// 200-unit path along +z, and a fixed on-screen stick whose base is 200
/// pixels across (so a finger 23 pixels right of its centre reads 0.23).
class PlayerFixture : public GameFixture {
protected:
    // The six values all differ, so a speed or limit read back in a test points to the one
    // parameter it came from.
    static constexpr float kControlSpeed = 10.0f;
    static constexpr float kBound = 3.0f;
    static constexpr float kMoveSpeed = 6.0f;
    static constexpr float kTop = 2.5f;
    static constexpr float kBottom = 1.5f;
    static constexpr float kCircularSpeed = 2.0f;

    void Build() {
        GameObject* root = Create("Main");
        // The root stays off until the last line of Build, so the objects are switched on with
        // their references already in place.
        root->SetActive(false);
        auto child = [&](const char* name, Transform* parent = nullptr) {
            return GameObject::Create(name, parent ? parent : root->transform());
        };
        settings = child("GameSettings")->AddComponent<GameSettings>();
        // Held by reference, as the writes have to reach the settings object and not a local copy.
        auto& p = settings->playerParameters;
        p.controlSpeed = kControlSpeed;
        p.boundValue = kBound;
        p.circularSpeed = kCircularSpeed;
        auto& c = settings->cameraParameters;
        // The path speed and the front and rear limits are read from the camera parameters, not
        // from the player's.
        c.moveSpeed = kMoveSpeed;
        c.topBound = kTop;
        c.bottomBound = kBottom;

        input = child("Input")->AddComponent<GameInput>();
        camera = child("Camera")->AddComponent<GameCamera>();

        GameObject* canvasObject = child("Canvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        // Keeps one canvas unit equal to one pixel; HoldStick counts on the 200-unit base having a
        // radius of 100 pixels.
        canvas->uiScaleMode = ScaleMode::ConstantPixelSize;
        GameObject* stickObject = child("Joystick", canvasObject->transform());
        stickObject->AddComponent<RectTransform>()->StretchToParent();
        GameObject* base = child("Base", stickObject->transform());
        auto* baseRect = base->AddComponent<RectTransform>();
        baseRect->sizeDelta = {200, 200};
        GameObject* handle = child("Handle", base->transform());
        auto* handleRect = handle->AddComponent<RectTransform>();
        handleRect->sizeDelta = {80, 80};
        stick = stickObject->AddComponent<VirtualJoystick>();
        stick->background = baseRect;
        stick->handle = handleRect;

        GameObject* pathObject = child("Path");
        path = pathObject->AddComponent<SplinePath>();
        path->SetControlPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});

        GameObject* pmObject = child("PlayerManager");
        manager = pmObject->AddComponent<PlayerManager>();
        GameObject* pcObject = child("PlayerController", pmObject->transform());
        follower = pcObject->AddComponent<PathFollower>();
        controller = pcObject->AddComponent<PlayerController>();
        controller->_pathFollower = follower;
        controller->joystick = stick;
        manager->PlayerController = controller;

        controller->characterTemplate = FigureTemplate();

        root->SetActive(true);
    }

    /// Builds, attaches the path, spawns the figure and lets a frame pass.
    void BuildAndSpawn() {
        // The path is attached before the figure is spawned. The closing frame also uses up the
        // camera snap that SetPath leaves for the next frame.
        Build();
        controller->SetPath(path);
        manager->InitPlayerController();
        StepFrames(1);
    }

    /// The archer's template (a PlayerCharacter and nothing else until a test adds more).
    GameObject* FigureTemplate() {
        // Made on first use, so a test can add components before Build and Build still hands the
        // same object to the controller.
        if (!figureTemplate) {
            figureTemplate = store.CreateGameObject("Archer");
            figureTemplate->AddComponent<PlayerCharacter>();
        }
        return figureTemplate;
    }

    // Looked up through the controller on each call, so it follows a respawn; offset() needs a
    // figure to exist.
    PlayerCharacter* figure() const { return controller->character.Get(); }
    Vector3 offset() const { return figure()->transform()->localPosition(); }

    /// Puts a finger on the stick at (h, v) of its base radius.
    void HoldStick(float h, float v) {
        // HoldStick(-0.2, 0.11) puts the finger 20 pixels left of the centre and 11 up. The first
        // call presses; while the stick is held, later calls drag.
        Vector3 centre = stick->background->worldCenter();
        PointerEventData e;
        e.position = {centre.x + h * 100.0f, centre.y + v * 100.0f};
        if (stick->isHeld())
            stick->OnDrag(e);
        else
            stick->OnPointerDown(e);
    }
    // Tests also call this with no finger down, so a release without a press has to be harmless.
    void ReleaseStick() {
        PointerEventData e;
        stick->OnPointerUp(e);
    }

    // Keeps the template for the whole test; the raw pointers below are borrowed and stay null
    // until Build sets them.
    Scene store{Scene::Kind::Dormant};
    GameObject* figureTemplate = nullptr;
    GameSettings* settings = nullptr;
    GameInput* input = nullptr;
    GameCamera* camera = nullptr;
    VirtualJoystick* stick = nullptr;
    SplinePath* path = nullptr;
    PlayerManager* manager = nullptr;
    PathFollower* follower = nullptr;
    PlayerController* controller = nullptr;
};
