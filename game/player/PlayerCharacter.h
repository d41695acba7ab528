#pragma once
#include <vector>

#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/characters/Character.h"

class Collider;
class PlayerController;
class Transform;

/// The archer: the figure the player controller spawns under its
/// path-following object. It picks the nearest living enemy inside a view
/// cone centred on the path direction, turns to it and fires its weapon
/// by itself; without a target it leans into the steering direction.
/// MoveEnabled says it is being steered, AttackEnabled that it may pick
/// targets and shoot (by default only while standing).
class PlayerCharacter : public Character {
    FW_REFLECTED;

public:
    /// The owning controller (set when spawned).
    Ref<PlayerController> playerController;
    /// Last steering direction (world); drives the lean when there is no target.
    Vector3 direction;
    bool AttackEnabled = false;
    bool MoveEnabled = false;
    /// Turn rate toward a target and under joystick steering (per second).
    float rotationSpeed = 10.0f;
    /// Full opening angle of the view cone (degrees).
    float fovAngle = 90.0f;
    /// Reach of the view cone (world units).
    float fovRadius = 15.0f;

    /// The figure takes the stored start level (without the level-up
    /// animation when ignoreAnimations).
    void UpdateStartLevel(bool ignoreAnimations);
    /// Being steered (true) or standing (false): switches attacking too.
    void EnableMove(bool enabled);
    /// One slide-steering step toward the local offset plus velocity
    /// (a unit world direction or zero), at the control speed.
    void Move(Vector3 velocity);
    void UpdateDirection(Vector3 velocity);
    void OnCharacterDisabled(bool disabled) override;
    void Attack();
    void AttackAtPoint(Vector3 point);
    /// Eases the local rotation back to straight ahead (the argument is not used).
    void SmoothRotation(Vector3 targetDirection);

    /// Whether t lies inside the view cone around the controller's forward.
    bool TargetInFOV(const Transform* t) const;

    void Update() override;

private:
    void UpdateTarget();
    void RotateToTarget(const Transform* target);
    void Rotate(float speed, Vector3 steer, float maxAngle, float multiplier);
    void RotateToZero(float speed);
    /// The controller's forward (the path direction), or the figure's own.
    Vector3 PathForward() const;

    std::vector<Collider*> _hits;  // reused by the target search
};
