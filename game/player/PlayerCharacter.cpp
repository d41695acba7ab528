/*
 * Decides each frame whether the figure shoots or leans. Update refreshes the target, then either
 * turns to it and fires or rotates toward the last steering direction. The controller feeds that
 * direction through Move or UpdateDirection and flips the MoveEnabled and AttackEnabled flags
 * through EnableMove. Speeds and limits come from the GameSettings player parameters, whose
 * attackInMove switch decides whether moving and shooting exclude each other.
 */
#include "game/player/PlayerCharacter.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/CharacterData.h"
#include "game/combat/WeaponController.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerController.h"

namespace {
const GameSettings::PlayerParameters& Parameters() {
    // Static because the function returns a reference, which must outlive the call when no
    // settings exist.
    static const GameSettings::PlayerParameters none{};
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->playerParameters : none;
}
}  // namespace

Vector3 PlayerCharacter::PathForward() const {
    if (PlayerController* pc = playerController.Get()) return pc->transform()->forward();
    return transform()->forward();
}

void PlayerCharacter::UpdateStartLevel(bool ignoreAnimations) {
    GameData* data = GameData::Instance();
    CharacterData* stats = characterData();
    if (data && stats) stats->UpdateStartLevel(data->PlayerStartLevel(), ignoreAnimations);
}

// Without attackInMove the two flags are opposites. Starting to move then also drops the target
// and points the direction along the path, so the figure does not go on aiming at an old enemy.
void PlayerCharacter::EnableMove(bool enabled) {
    if (Parameters().attackInMove) {
        AttackEnabled = true;
    } else {
        AttackEnabled = !enabled;
        if (enabled) {
            Target = nullptr;
            direction = PathForward();
        }
    }
    MoveEnabled = enabled;
}

void PlayerCharacter::Move(Vector3 velocity) {
    if (isDisabled()) return;
    direction = velocity;
    const GameSettings::PlayerParameters& p = Parameters();
    Transform* self = transform();
    // velocity is a world direction; the offset lives in the controller's frame.
    const Vector3 step = self->parent() ? self->parent()->InverseTransformDirection(velocity) : velocity;
    const Vector3 at = self->localPosition();
    const Vector3 goal{Mathf::Clamp(at.x + step.x, -p.boundValue, p.boundValue), at.y + step.y, at.z + step.z};
    // The goal lies up to one unit away and controlSpeed limits the step toward it: at speed 5 and
    // a 0.02 s frame the figure moves 0.1. Clamping the goal rather than the result keeps a figure
    // that starts inside the side limits within them.
    self->SetLocalPosition(Vector3::MoveTowards(at, goal, Time::deltaTime * p.controlSpeed));
}

void PlayerCharacter::UpdateDirection(Vector3 velocity) {
    if (!isDisabled()) direction = velocity;
}

void PlayerCharacter::OnCharacterDisabled(bool disabled) {
    PlayerController* pc = playerController.Get();
    if (!pc) return;
    if (disabled)
        pc->StopMove();
    else if (MoveEnabled)
        pc->StartMove();
}

void PlayerCharacter::Attack() {
    if (WeaponController* weapon = weaponController.Get()) weapon->Attack();
}

void PlayerCharacter::AttackAtPoint(Vector3 point) {
    if (WeaponController* weapon = weaponController.Get()) weapon->AttackAtPoint(point);
}

void PlayerCharacter::SmoothRotation(Vector3) { RotateToZero(Parameters().controlSpeed); }

bool PlayerCharacter::TargetInFOV(const Transform* t) const {
    if (!t) return false;
    const Vector3 v = t->position() - transform()->position();
    // Squared lengths avoid a root; height differences count toward the distance and the angle
    // below.
    if (v.sqrMagnitude() > fovRadius * fovRadius) return false;
    // fovAngle is the full opening, so 90 allows 45 degrees to either side of the path direction.
    return Vector3::Angle(PathForward(), v) <= fovAngle * 0.5f;
}

void PlayerCharacter::UpdateTarget() {
    Character* current = Target.Get();
    if (current && !current->isDead) {
        // A target in view stays, even when a nearer enemy comes along.
        if (!TargetInFOV(current->transform())) Target = nullptr;
        // A target that has just left the view is cleared here, and the search for another waits
        // for the next call.
        return;
    }
    const Vector3 at = transform()->position();
    Physics::OverlapSphereNonAlloc(at, fovRadius, _hits, LayerMask::GetMask("Enemy"));
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : _hits) {
        Character* figure = c->gameObject()->GetComponent<Character>();
        if (!figure || figure->isDead) continue;
        const float d2 = (c->transform()->position() - at).sqrMagnitude();
        // The cheap distance test comes first, so the cone is checked just for enemies nearer than
        // the best so far. Both use the collider's transform.
        if (d2 < best && TargetInFOV(c->transform())) {
            Target = figure;
            best = d2;
        }
    }
}

void PlayerCharacter::RotateToTarget(const Transform* target) {
    Transform* self = transform();
    Vector3 d = (target->position() - self->position()).normalized();
    // Flattening shortens the vector, so it is normalised again; the figure turns without tipping
    // toward higher or lower targets.
    d.y = 0.0f;
    d = d.normalized();
    self->SetForward(Vector3::MoveTowards(self->forward(), d, Time::deltaTime * rotationSpeed));
}

void PlayerCharacter::Rotate(float speed, Vector3 steer, float maxAngle, float multiplier) {
    Transform* self = transform();
    // Measured in the figure's own frame, so the sideways part shrinks as it turns. Steering fully
    // right across a straight path starts with a goal of 90 degrees but settles near 53, where 90
    // times the cosine of the turn equals the turn itself. A zero steer leads back to straight
    // ahead.
    const float sideways = self->InverseTransformDirection(steer).x;
    const Quaternion goal = Quaternion::Euler(0.0f, maxAngle * multiplier * sideways, 0.0f);
    self->SetLocalRotation(Quaternion::Slerp(self->localRotation(), goal, Time::deltaTime * speed));
}

void PlayerCharacter::RotateToZero(float speed) {
    Transform* self = transform();
    self->SetLocalRotation(Quaternion::Slerp(self->localRotation(), Quaternion::identity(), Time::deltaTime * speed));
}

void PlayerCharacter::Update() {
    if (isDead) return;
    const GameSettings::PlayerParameters& p = Parameters();
    if (isDisabled() && !p.attackInMove) return;
    // Runs before the target is read, so an enemy found or lost counts in the same frame.
    if (AttackEnabled) UpdateTarget();

    Character* target = Target.Get();
    const bool liveTarget = target && !target->isDead;
    PlayerController* pc = playerController.Get();
    const bool joystick = pc && pc->controlType() == ControlType::Joystick;
    if (!liveTarget) {
        if (AttackEnabled) SetState(CharacterState::Idle, false, false);
        // The joystick steering turns the figure itself.
        if (joystick) return;
        // With attackInMove both flags can be set; Run is then requested last, after Idle.
        if (MoveEnabled) SetState(CharacterState::Run, false, false);
        Rotate(p.controlSpeed, direction, 90.0f, 1.0f);
        return;
    }
    // A target may outlive a switched-off attack, as during the walk into the boss circle; the
    // figure then neither turns to it nor fires.
    if (!AttackEnabled) return;
    SetState(p.attackInMove ? CharacterState::AttackMove : CharacterState::Attack, false, false);
    RotateToTarget(target->transform());
    Attack();
}

FW_REFLECT(PlayerCharacter) {
    type.Base<Character>()
        .Field("direction", &PlayerCharacter::direction)
        .Field("AttackEnabled", &PlayerCharacter::AttackEnabled)
        .Field("MoveEnabled", &PlayerCharacter::MoveEnabled)
        .Field("rotationSpeed", &PlayerCharacter::rotationSpeed)
        .Field("fovAngle", &PlayerCharacter::fovAngle)
        .Field("fovRadius", &PlayerCharacter::fovRadius);
}
