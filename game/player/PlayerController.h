#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/player/ControlType.h"

class BossArea;
class GameObject;
class PathFollower;
class PlayerCharacter;
class SplinePath;
class VirtualJoystick;

/// Carries the player through a level: its object rides the level's path
/// on a path follower, and the archer figure, spawned as its child, is
/// steered inside a box around it. Owns the control scheme (joystick while
/// running, slide and circle swipes, taps at the chest), sets the path
/// speed, reports progress, walks the player into the boss circle and turns
/// the figure's death into a lost level. The figure's offsets are its local
/// position: x sideways (right positive), z forward along the path.
class PlayerController : public Behaviour {
    FW_REFLECTED;

public:
    /// Moves this object along the level's path.
    Ref<PathFollower> _pathFollower;
    /// The archer figure copied for each level; its root carries a PlayerCharacter.
    Ref<GameObject> characterTemplate;
    /// The on-screen stick (shown by activating its object).
    Ref<VirtualJoystick> joystick;
    /// The spawned figure.
    Ref<PlayerCharacter> character;
    /// Per-frame steering on or off.
    bool ControlEnabled = false;
    /// Squared length of the last joystick input.
    float inputSqrMagnitude = 0.0f;
    float topBound = 6.0f;
    float downBound = 7.0f;
    /// Joystick released and the figure resting.
    bool stoped = false;
    /// Angle on the boss circle (radians); kept from one boss fight to the next.
    float angle = 3.14f;

    ControlType controlType() const { return _controlType; }
    /// Centre of the boss circle; zero while no boss area is set.
    Vector3 bossAreaCenter() const { return _bossAreaCenter; }
    float bossAreaRadius() const { return _bossAreaRadius; }
    Vector3 lastCharacterWorldPosition() const { return _lastCharacterWorldPosition; }

    void SpawnCharacter();
    void RemoveCharacter();
    void ResetController();
    /// Puts the follower at the start of path, stopped, using all but the
    /// first 5 percent of it; the camera snaps behind one frame later.
    void SetPath(SplinePath* path);
    void ChangeControls(ControlType type);
    void StartMove();
    void StopMove();
    void EnableCharacterMove(bool enable);
    /// Speed of travel along the path (units/s; 0 stops).
    void SetPathSpeed(float followSpeed);
    float pathSpeed() const;
    /// Switches the path follower on or off.
    void EnablePathFollower(bool enable);
    bool pathFollowerEnabled() const;
    /// Fraction 0..1 of the path reached; 1 without a follower.
    float GetPathPercent() const;
    /// Finger movement in screen pixels (z is 0) under the slide and circle schemes.
    void MoveDelta(Vector3 delta);
    /// Turns the controller around the boss circle by delta.x.
    void MoveCircle(Vector3 delta);
    void MoveWithJoystick();
    /// Starts the boss fight's walk into the circle of bossArea.
    void SetBossArea(BossArea* bossArea);
    /// Shows or hides the stick's object.
    void ShowJoystick(bool show);

    void Awake() override;
    void Update() override;

private:
    /// The figure died: the level is lost.
    void Death();
    Coroutine ResetCameraNextFrame();
    Coroutine MoveToBossArea();

    ControlType _controlType = ControlType::Slide;
    Vector3 _lastCharacterWorldPosition;
    float _bossAreaRadius = 5.0f;
    Vector3 _bossAreaCenter;
};
