#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/player/ControlType.h"

class BossArea;
class GameObject;
class PlayerCharacter;

/// Owns the archer figure: the switches the flow uses (travel speed,
/// controls, the figure's spawn and removal).
class PlayerController : public Behaviour {
public:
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
    /// Speed of travel along the path (units/s; 0 stops).
    void SetPathSpeed(float speed) { _pathSpeed = speed; }
    float pathSpeed() const { return _pathSpeed; }
    /// The path follower's enabled flag.
    void EnablePathFollower(bool enable) { _pathFollowerEnabled = enable; }
    bool pathFollowerEnabled() const { return _pathFollowerEnabled; }
    void ChangeControls(ControlType type);
    void SetBossArea(BossArea* area);
    /// Fraction 0..1 of the path reached.
    float GetPathPercent() const { return _pathPercent; }

private:
    ControlType _controlType = ControlType::Slide;
    float _pathSpeed = 0.0f;
    float _pathPercent = 0.0f;
    bool _pathFollowerEnabled = true;
    Ref<BossArea> _bossArea;
};
