#include "app/AutoplayBot.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/characters/Character.h"
#include "game/core/GameCore.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"

namespace {

// A player looks at a new screen for a moment before tapping it.
constexpr int kLookFrames = 45;
constexpr int kTapCooldown = 10;
// Enemies this close ahead make the bot stand so that the archer shoots.
constexpr float kStandForEnemies = 14.0f;

bool Shown(const Behaviour* b) { return b && b->gameObject()->activeInHierarchy(); }

PlayerController* Controller() {
    PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->PlayerController.Get() : nullptr;
}

/// Whether hit is go or lies below it, with no other button in between.
bool HitBelongsTo(Graphic* hit, GameObject* go) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == go) return true;
        if (t->gameObject()->GetComponent<Button>()) return false;
    }
    return false;
}

/// A living enemy stands within reach ahead of the archer.
bool EnemyAhead(const Scene& scene, const PlayerCharacter* archer) {
    const int enemyLayer = LayerMask::NameToLayer("Enemy");
    const Vector3 at = archer->transform()->position();
    const Vector3 ahead = archer->playerController ? archer->playerController->transform()->forward() : Vector3::forward();
    for (Character* c : scene.FindObjectsOfType<Character>()) {
        if (c->isDead || c->gameObject()->layer != enemyLayer) continue;
        const Vector3 v = c->transform()->position() - at;
        if (v.magnitude() < kStandForEnemies && Vector3::Dot(v, ahead) > 0.0f) return true;
    }
    return false;
}

}  // namespace

void AutoplayBot::SetPhase(const std::string& phase) {
    if (phase == _phase) {
        ++_phaseFrames;
        return;
    }
    _phase = phase;
    _phaseFrames = 0;
    Debug::Log("Autoplay: " + phase);
}

void AutoplayBot::Tap(Vector2 at) {
    if (_finger != Finger::Up || _cooldown > 0) return;
    _position = at;
    Input::SetPointer(true, at);
    _finger = Finger::Tapping;
    _cooldown = kTapCooldown;
    ++_taps;
}

void AutoplayBot::Hold(Vector2 at) {
    if (_finger == Finger::Tapping) return;
    _position = at;
    if (_finger == Finger::Up) {
        _holdStart = at;
        Input::SetPointer(true, at);
        _finger = Finger::Holding;
    } else {
        Input::SetPointerPosition(at);
    }
}

void AutoplayBot::Release() {
    if (_finger == Finger::Holding) {
        Input::SetPointer(false, _position);
        _finger = Finger::Up;
    }
}

bool AutoplayBot::TapButton(Scene& scene, Button* button) {
    if (!button || !button->IsInteractable()) return false;
    RectTransform* rect = button->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector3 c = rect->worldCenter();
    const Vector2 at{c.x, c.y};
    if (!HitBelongsTo(EventSystem::RaycastTop(&scene, at), button->gameObject())) return false;
    Tap(at);
    return true;
}

bool AutoplayBot::TapScreenArea(Scene& scene, GameObject* target) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const Vector2 points[] = {{w * 0.5f, h * 0.45f}, {w * 0.5f, h * 0.6f}, {w * 0.25f, h * 0.5f}, {w * 0.75f, h * 0.5f}};
    for (Vector2 p : points) {
        if (HitBelongsTo(EventSystem::RaycastTop(&scene, p), target)) {
            Tap(p);
            return true;
        }
    }
    return false;
}

void AutoplayBot::BeforeFrame(Scene& scene) {
    ++_frame;
    if (_cooldown > 0) --_cooldown;
    // A tap is a press in one frame and a release in the next.
    if (_finger == Finger::Tapping) {
        Input::SetPointer(false, _position);
        _finger = Finger::Up;
        return;
    }

    GameUI* ui = GameUI::Instance();
    PlayerController* pc = Controller();
    if (!ui || !pc) return;
    const bool covered = ui->_transitionScreen && ui->_transitionScreen->alpha() > 0.01f;

    if (Shown(ui->_winScreen.Get()) || Shown(ui->_loseScreen.Get())) {
        Release();
        Behaviour* screen = Shown(ui->_winScreen.Get()) ? static_cast<Behaviour*>(ui->_winScreen.Get())
                                                          : static_cast<Behaviour*>(ui->_loseScreen.Get());
        SetPhase(Shown(ui->_winScreen.Get()) ? "win screen" : "lose screen");
        if (_phaseFrames < kLookFrames || covered) return;
        for (Button* b : screen->gameObject()->GetComponentsInChildren<Button>())
            if (b->gameObject() != screen->gameObject() && TapButton(scene, b)) return;
        return;
    }
    if (Shown(ui->_startScreen.Get())) {
        Release();
        SetPhase("start screen");
        if (_phaseFrames < kLookFrames || covered) return;
        TapScreenArea(scene, ui->_startScreen->gameObject());
        return;
    }
    if (!pc->character || pc->character->isDead) {
        Release();
        return;
    }
    switch (pc->controlType()) {
        case ControlType::Joystick:
            SetPhase("running");
            Steer(scene);
            break;
        case ControlType::Tap:
            SetPhase("tapping the chest");
            TapChest();
            break;
        case ControlType::Circular:
            SetPhase("circling the boss");
            CircleBoss();
            break;
        default:
            SetPhase("watching");
            Release();
            break;
    }
}

void AutoplayBot::Steer(Scene& scene) {
    PlayerController* pc = Controller();
    VirtualJoystick* stick = pc->joystick.Get();
    if (!stick || !stick->gameObject()->activeInHierarchy()) {
        Release();
        return;
    }
    PlayerCharacter* archer = pc->character.Get();
    if (EnemyAhead(scene, archer)) {
        Release();  // stand: a standing archer shoots
        return;
    }
    // Weave gently across the path while pushing a little forward.
    const Vector3 offset = archer->transform()->localPosition();
    const float wantX = 1.6f * std::sin(static_cast<float>(_frame) / 60.0f * 0.7f);
    const float h = Mathf::Clamp((wantX - offset.x) * 0.6f, -1.0f, 1.0f);
    const float v = Mathf::Clamp((0.8f - offset.z) * 0.5f, -1.0f, 1.0f);
    // The stick's base appears under the finger; its radius in pixels.
    float radius = 60.0f;
    if (RectTransform* base = stick->background.Get()) {
        Vector3 corners[4];
        base->GetWorldCorners(corners);
        radius = std::fabs(corners[2].x - corners[0].x) * 0.5f;
    }
    const Vector2 home{Screen::width * 0.5f, Screen::height * 0.22f};
    if (_finger == Finger::Up) {
        Hold(home);
        return;
    }
    // A stick value just past the dead zone would not move the archer: keep a minimum push.
    Vector2 push{h, v};
    if (push.magnitude() < 0.3f) push = push.magnitude() > 1e-3f ? push.normalized() * 0.3f : Vector2{0.0f, 0.3f};
    Hold({_holdStart.x + push.x * radius, _holdStart.y + push.y * radius});
}

void AutoplayBot::TapChest() {
    Release();
    if (_phaseFrames < 10) return;
    Tap({Screen::width * 0.5f, Screen::height * 0.5f});
}

void AutoplayBot::CircleBoss() {
    const Vector2 home{Screen::width * 0.5f, Screen::height * 0.3f};
    if (_finger == Finger::Up) {
        Hold(home);
        return;
    }
    // Hold the finger to one side of where it went down, switching sides every three seconds.
    const float side = (_phaseFrames / 180) % 2 == 0 ? 1.0f : -1.0f;
    Hold({_holdStart.x + side * 100.0f, _holdStart.y});
}
