#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/player/ControlType.h"

class BossArea;
class PathFollower;
class SplinePath;
class GameObject;
class PlayerCharacter;

/// Carries the player along the level's path and owns the archer figure.
/// For now: the switches the flow uses (travel speed, controls, the figure's
/// spawn and removal); steering and the path follower come later.
class PlayerController : public Behaviour {
public:
    /// Moves this object along the level's path.
    Ref<PathFollower> _pathFollower;
    /// The on-screen stick's object.
    Ref<GameObject> joystick;
    /// The archer figure copied for each level (set in the editor).
    Ref<GameObject> characterTemplate;
    Ref<PlayerCharacter> character;
    bool ControlEnabled = false;

    ControlType controlType() const { return _controlType; }

    void SpawnCharacter();
    void RemoveCharacter();
    void ResetController();
    void StartMove();
    void StopMove();
    /// Puts the follower at the start of path, stopped, using all but the
    /// first 5 percent of it.
    void SetPath(SplinePath* path);
    /// Speed of travel along the path (units/s; 0 stops).
    void SetPathSpeed(float speed);
    float pathSpeed() const;
    /// The path follower's enabled flag.
    void EnablePathFollower(bool enable);
    bool pathFollowerEnabled() const;
    void ChangeControls(ControlType type);
    void SetBossArea(BossArea* area);
    /// Fraction 0..1 of the path reached; 1 without a follower.
    float GetPathPercent() const;

private:
    ControlType _controlType = ControlType::Slide;
    Ref<BossArea> _bossArea;
};
