/*
 * Steers the player through a level: a path follower carries this object, the box, and the figure
 * moves inside it by its local position. ResetController and SetPath put the box at the path's
 * start with zero speed, and StartMove and StopMove then drive path and figure together. Joystick
 * input is polled in Update, while slide and circle steering arrive through MoveDelta from
 * GameInput. For a boss, SetBossArea walks the box onto a circle around the arena, after which
 * MoveCircle replaces travel along the path. Most methods tolerate a missing figure or follower.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/path/PathFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/core/GameCore.h"
#include "game/core/GameSettings.h"
#include "game/level/BossArea.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GameUI.h"

namespace {
// Below this squared stick length the figure rests.
constexpr float kMoveThreshold = 0.05f;
// Rate of the turn toward the boss circle's centre and of the slide along it (per second).
constexpr float kCircleRate = 6.0f;
// Walking speed into the boss circle (units/s); the figure closes in at twice that.
constexpr float kBossWalkSpeed = 10.0f;

// Returns a copy, with default parameters when there is no GameSettings instance, so callers need
// no check.
GameSettings::PlayerParameters Player() {
    GameSettings* s = GameSettings::Instance();
    return s ? s->playerParameters : GameSettings::PlayerParameters{};
}
GameSettings::CameraParameters Travel() {
    GameSettings* s = GameSettings::Instance();
    return s ? s->cameraParameters : GameSettings::CameraParameters{};
}
void SetTouchInput(bool enable) {
    if (GameInput* input = GameInput::Instance()) input->EnableInputs = enable;
}
}  // namespace

void PlayerController::Awake() {
    ChangeControls(ControlType::Joystick);
    // Must follow ChangeControls, which shows the stick for this control type.
    ShowJoystick(false);
}

void PlayerController::ShowJoystick(bool show) {
    if (VirtualJoystick* stick = joystick.Get()) stick->gameObject()->SetActive(show);
}

// Keeps touch input and the on-screen stick from being active together. Tap turns both off.
// Callers that want another combination, such as a hidden stick or touch held back, must change it
// after this call.
void PlayerController::ChangeControls(ControlType type) {
    _controlType = type;
    switch (type) {
        case ControlType::Joystick:
            SetTouchInput(false);
            ShowJoystick(true);
            break;
        case ControlType::Tap:
            SetTouchInput(false);
            ShowJoystick(false);
            break;
        case ControlType::Slide:
        case ControlType::Circular:
            SetTouchInput(true);
            ShowJoystick(false);
            break;
        default:  // an unknown scheme is kept and changes nothing else
            break;
    }
}

void PlayerController::SpawnCharacter() {
    // The field is about to be overwritten, and the old figure could not be reached for
    // destruction afterwards.
    if (character) RemoveCharacter();
    GameObject* figure = nullptr;
    if (GameObject* tmpl = characterTemplate.Get()) {
        figure = Instantiate(tmpl);
        figure->transform()->SetParent(transform(), true);
        character = figure->GetComponent<PlayerCharacter>();
        if (!character) {
            Debug::Log(Format("SpawnCharacter: the character template '{0}' has no PlayerCharacter", tmpl->name));
            character = figure->AddComponent<PlayerCharacter>();
        }
    } else {
        // No template authored: an empty figure keeps the flow working.
        Debug::Log("SpawnCharacter: no character template is set");
        figure = GameObject::Create("PlayerCharacter", transform());
        character = figure->AddComponent<PlayerCharacter>();
    }
    PlayerCharacter* c = character.Get();
    // The local position is the figure's place in the box that steering clamps, so it starts at
    // the centre.
    figure->transform()->SetLocalPosition(Vector3::zero());
    c->playerController = this;
    c->OnDeathAction.AddListener(this, &PlayerController::Death);
    c->UpdateStartLevel(true);
}

// Registered on each figure by SpawnCharacter. The path stops even when there is no GameCore to
// report the loss to.
void PlayerController::Death() {
    if (GameCore* core = GameCore::Instance()) core->LevelLose();
    ShowJoystick(false);
    StopMove();
}

void PlayerController::RemoveCharacter() {
    if (PlayerCharacter* c = character.Get()) Object::Destroy(c->gameObject());
    // Cleared at once, so that later calls in the same frame skip the figure instead of reaching a
    // destroyed one.
    character = nullptr;
}

void PlayerController::ResetController() {
    ChangeControls(ControlType::Slide);
    if (VirtualJoystick* stick = joystick.Get()) stick->ResetInput();
    inputSqrMagnitude = 0.0f;
    if (PathFollower* f = _pathFollower.Get()) {
        f->SetEnabled(true);
        f->followSpeed = 0.0f;
        f->SetStartPosition(0.0f);
        f->SetDistance(0.0f);
    }
    // A zero centre stands for no boss area: Update tests for it before turning the box in circle
    // steering. An arena placed exactly at the world origin would read as none.
    _bossAreaCenter = Vector3::zero();
    // Drops the rest point of the previous run, which the joystick code would otherwise convert
    // into the new box position.
    _lastCharacterWorldPosition = transform()->position();
    if (GameUI* ui = GameUI::Instance()) ui->UpdateLevelProgress(GetPathPercent());
    Debug::Log("ResetController()");
}

void PlayerController::SetPath(SplinePath* path) {
    if (PathFollower* f = _pathFollower.Get()) {
        f->SetPath(path);
        // The box waits at the start until StartMove gives it a speed.
        f->followSpeed = 0.0f;
        f->SetStartPosition(0.0f);
        f->SetDistance(0.0f);
        f->SetClipRange(0.05f, 1.0f);
    }
    // The camera snap waits one frame, so it reads the target's position after the rest of this
    // frame's work. An inactive controller skips it.
    if (isActiveAndEnabled()) StartCoroutine(ResetCameraNextFrame());
}

Coroutine PlayerController::ResetCameraNextFrame() {
    co_await NextFrame();
    if (GameCamera* camera = GameCamera::Instance()) camera->ResetCamera();
}

void PlayerController::StartMove() {
    SetPathSpeed(Travel().moveSpeed);
    if (PlayerCharacter* c = character.Get()) c->EnableMove(true);
}

void PlayerController::StopMove() {
    PlayerCharacter* c = character.Get();
    // Idle is requested before EnableMove(false), which switches the figure's attacking on.
    if (c) c->SetState(CharacterState::Idle, false, false);
    SetPathSpeed(0.0f);
    if (c) c->EnableMove(false);
}

void PlayerController::EnableCharacterMove(bool enable) {
    if (PlayerCharacter* c = character.Get()) c->EnableMove(enable);
}

void PlayerController::SetPathSpeed(float followSpeed) {
    if (PathFollower* f = _pathFollower.Get()) f->followSpeed = followSpeed;
}

float PlayerController::pathSpeed() const {
    PathFollower* f = _pathFollower.Get();
    return f ? f->followSpeed : 0.0f;
}

// Leaves followSpeed alone, so a follower switched off and on again resumes at its old speed, and
// pathSpeed can be above zero while nothing moves.
void PlayerController::EnablePathFollower(bool enable) {
    if (PathFollower* f = _pathFollower.Get()) f->SetEnabled(enable);
}

bool PlayerController::pathFollowerEnabled() const {
    PathFollower* f = _pathFollower.Get();
    return f && f->enabled();
}

float PlayerController::GetPathPercent() const {
    PathFollower* f = _pathFollower.Get();
    // Without a follower the path counts as finished, and the progress display receives 1.
    return f ? f->percent() : 1.0f;
}

void PlayerController::Update() {
    const float dt = Time::deltaTime;
    if (ControlEnabled) {
        if (_controlType == ControlType::Circular && _bossAreaCenter != Vector3::zero()) {
            Transform* self = transform();
            const Vector3 toCentre = (_bossAreaCenter - self->position()).normalized();
            const Vector3 forward = self->forward();
            // Closes a share of the gap to the centre direction: at 0.02 s per frame that is 0.12
            // of it. The clamp stops frames longer than a sixth of a second from overshooting.
            self->SetForward(forward + (toCentre - forward) * Mathf::Clamp01(dt * kCircleRate));
        } else if (_controlType == ControlType::Joystick) {
            MoveWithJoystick();
        }
    }
    PathFollower* f = _pathFollower.Get();
    // Progress is sent just while the follower is carrying the box; ResetController sends the
    // starting value itself.
    if (f && f->enabled() && f->followSpeed > 0.0f)
        if (GameUI* ui = GameUI::Instance()) ui->UpdateLevelProgress(GetPathPercent());
}

void PlayerController::MoveWithJoystick() {
    PlayerCharacter* c = character.Get();
    if (!c) return;
    VirtualJoystick* stick = joystick.Get();
    const float h = stick ? stick->Horizontal() : 0.0f;
    const float v = stick ? stick->Vertical() : 0.0f;
    const float dt = Time::deltaTime;
    const GameSettings::PlayerParameters player = Player();
    const GameSettings::CameraParameters travel = Travel();
    Transform* figure = c->transform();

    // The stick's axes are the world's: x right, z forward.
    const Vector3 input{h, 0.0f, v};
    // Squared, like the threshold it is compared with: a stick held at 0.2 gives 0.04 and rests,
    // at 0.3 it gives 0.09 and moves. The turn below reacts to any input, even one too small to
    // move.
    inputSqrMagnitude = h * h + v * v;
    if (input != Vector3::zero()) {
        const Vector3 forward = figure->forward();
        figure->SetForward(forward + (input - forward) * Mathf::Clamp01(dt * c->rotationSpeed));
    }
    // Here stoped still holds last frame's answer. During rest the weight is left alone, because
    // the rear-limit case at the end sets its own.
    if (!stoped) c->SetMoveWeight(inputSqrMagnitude);

    if (inputSqrMagnitude >= kMoveThreshold) {
        stoped = false;
        const Vector3 p = figure->localPosition();
        const float x = Mathf::Clamp(p.x + h * dt * player.controlSpeed, -player.boundValue, player.boundValue);
        // The rear bound is stored as a positive distance and negated here. Clamp hands back the
        // limit itself when it is exceeded, so the exact comparisons below work. At the rear limit
        // neither branch applies and the path keeps its current speed.
        const float z = Mathf::Clamp(p.z + v * dt * player.controlSpeed, -travel.bottomBound, travel.topBound);
        // Pushing against the front limit runs the path at the steering speed.
        if (z == travel.topBound)
            SetPathSpeed(player.controlSpeed);
        else if (z != -travel.bottomBound)
            SetPathSpeed(travel.moveSpeed);
        c->EnableMove(true);
        c->SetState(CharacterState::Run, true, false);
        figure->SetLocalPosition({x, p.y, z});
        return;
    }

    // Runs once on coming to rest: the path goes back to travel speed and the figure's world
    // position becomes the rest point.
    if (!stoped) {
        stoped = true;
        SetPathSpeed(travel.moveSpeed);
        _lastCharacterWorldPosition = figure->position();
    }
    c->EnableMove(false);
    // The resting figure stays where it stopped while the path carries the
    // box on, until the rear limit drags it along.
    const Vector3 q = transform()->InverseTransformPoint(_lastCharacterWorldPosition);
    // As the box advances, the fixed rest point falls back in local z. With a bottomBound of 3, a
    // figure resting at z = 0 on a straight path stays put in the world while the box travels 3
    // units, and is then held at -3.
    const float z = Mathf::Clamp(q.z, -travel.bottomBound, travel.topBound);
    // Dragged by the rear limit, the figure is carried in the box and keeps
    // its sideways place; a rest point left behind would swing out of the
    // box as the path bends.
    const float x = z == -travel.bottomBound ? figure->localPosition().x : q.x;
    figure->SetLocalPosition({Mathf::Clamp(x, -player.boundValue, player.boundValue), q.y, z});
    // Saved after clamping, so next frame starts from where the figure really is and not from a
    // point already left outside the box.
    _lastCharacterWorldPosition = figure->position();
    if (z == -travel.bottomBound) {
        c->SetMoveWeight(1.0f);
        c->SetState(CharacterState::Run, true, false);
        // Overrides the EnableMove(false) above while the figure is dragged, so unless
        // attackInMove is set it does not shoot during the drag.
        c->EnableMove(true);
        c->SmoothRotation(transform()->forward());
    }
}

void PlayerController::MoveDelta(Vector3 delta) {
    PlayerCharacter* c = character.Get();
    // Normalising discards the swipe's length: 3 pixels and 30 pixels to the right steer alike,
    // and a zero delta stays zero. Vertical movement, delta.y, is ignored here.
    const Vector3 sideways = transform()->TransformDirection({delta.x, 0.0f, delta.z}).normalized();
    switch (_controlType) {
        case ControlType::Circular:
            // This delta is normalised with its vertical part, so a diagonal swipe turns more
            // slowly: (3, 4, 0) passes on x = -0.6. The sign makes a swipe to the right lower the
            // angle.
            MoveCircle(-delta.normalized());
            if (c && !c->isDisabled()) c->direction = sideways;
            break;
        case ControlType::Slide:
            if (c) c->Move(sideways);
            break;
        default:
            break;
    }
}

void PlayerController::MoveCircle(Vector3 delta) {
    const float dt = Time::deltaTime;
    angle += delta.x * dt * Player().circularSpeed;
    // Angle 0 lies on the +z side of the centre and a quarter turn, in radians, on the +x side.
    const Vector3 target{_bossAreaCenter.x + std::sin(angle) * _bossAreaRadius, _bossAreaCenter.y,
                         _bossAreaCenter.z + std::cos(angle) * _bossAreaRadius};
    Transform* self = transform();
    const Vector3 at = self->position();
    // Eases toward the circle point instead of jumping, so the box trails a fast swipe and catches
    // up over the next calls.
    self->SetPosition(at + (target - at) * Mathf::Clamp01(dt * kCircleRate));
}

void PlayerController::SetBossArea(BossArea* bossArea) {
    if (!bossArea) {
        Debug::Log("SetBossArea: the level has no boss area");
        return;
    }
    // Centre and radius must be stored before the coroutine starts, because it computes its
    // destination from them.
    _bossAreaCenter = bossArea->transform()->position();
    _bossAreaRadius = bossArea->radius;
    if (isActiveAndEnabled()) StartCoroutine(MoveToBossArea());
}

Coroutine PlayerController::MoveToBossArea() {
    // Selecting circle steering now lets Update turn the box to the centre during the walk, if
    // control is enabled. It also switches touch on, which is why touch is switched off again
    // below.
    ChangeControls(ControlType::Circular);
    if (PlayerCharacter* c = character.Get()) {
        c->SetMoveWeight(1.0f);
        c->SetState(CharacterState::Run, true, false);
        c->AttackEnabled = false;
    }
    SetTouchInput(false);

    Transform* self = transform();
    const Vector3 d = (_bossAreaCenter - self->position()).normalized();
    // The point of the circle nearest to the player, on the ground.
    const Vector3 destination{_bossAreaCenter.x - d.x * _bossAreaRadius, 0.0f,
                              _bossAreaCenter.z - d.z * _bossAreaRadius};
    // MoveTowards lands exactly on the destination, so the comparison can end the loop, provided
    // nothing else keeps moving the box. From the origin to a centre at (0, 0, 20) with radius 5
    // the destination is (0, 0, 15), reached in about 1.5 s.
    while (self->position() != destination) {
        const float dt = Time::deltaTime;
        self->SetPosition(Vector3::MoveTowards(self->position(), destination, kBossWalkSpeed * dt));
        // Fetched anew after each wait, since the figure may have been removed or replaced in
        // between.
        if (PlayerCharacter* c = character.Get()) {
            Transform* figure = c->transform();
            figure->SetLocalPosition(Vector3::MoveTowards(figure->localPosition(), Vector3::zero(), 2.0f * kBossWalkSpeed * dt));
        }
        co_await NextFrame();
    }
    if (PlayerCharacter* c = character.Get()) {
        c->transform()->SetLocalPosition(Vector3::zero());
        c->SetMoveWeight(0.0f);
        c->SetState(CharacterState::Idle, true, false);
        // Set directly and not through EnableMove, so MoveEnabled keeps its value across the walk.
        c->AttackEnabled = true;
    }
    // Called a second time for its side effect: touch input comes back on now that the box has
    // arrived.
    ChangeControls(ControlType::Circular);
}

FW_REFLECT(PlayerController) {
    type.Field("_pathFollower", &PlayerController::_pathFollower)
        .Field("characterTemplate", &PlayerController::characterTemplate)
        .Field("joystick", &PlayerController::joystick)
        .Field("ControlEnabled", &PlayerController::ControlEnabled)
        .Field("topBound", &PlayerController::topBound)
        .Field("downBound", &PlayerController::downBound)
        .Field("angle", &PlayerController::angle)
        .Field("_bossAreaRadius", &PlayerController::_bossAreaRadius);
}
