#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/level/Trap.h"

class Transform;

/// A hunter's jaw trap: while open its two jaws wobble; when sprung it
/// stuns its victim (the stun effect at the trap's level), snaps shut with
/// a jump and shrinks away.
class HunterTrap : public Trap {
    FW_REFLECTED;

public:
    /// The jaw assembly that jumps and grows when the trap closes.
    Ref<Transform> trapJaw;
    Ref<Transform> leftJaw;
    Ref<Transform> rightJaw;
    /// Closing of the jaws over 0..1 (0 open, 1 shut).
    AnimationCurve closeJawsCurve;
    /// Scale of the jaw assembly over 0..1 (times 1.5).
    AnimationCurve scaleJawsCurve;
    /// Height of the jaw assembly over 0..1.
    AnimationCurve jumpJawsCurve;
    bool isClosed = false;
    /// The jaws' rest angles (degrees), taken when created.
    Vector3 leftLocalEulerAngles;
    Vector3 rightLocalEulerAngles;
    /// The jaws' shut z angles (degrees).
    float leftClosedAngle = 1.0f;
    float rightClosedAngle = 1.0f;
    /// Angular frequency of the idle wobble (radians per second).
    float freq = 1.0f;
    /// Amplitude of the idle wobble (degrees).
    float delta = 1.0f;
    /// Seconds the closing takes.
    float closeTime = 1.0f;
    float baseLeftZ = 0.0f;
    float baseRightZ = 0.0f;

    void Awake() override;
    void Update() override;
    void Use(Character* character) override;

private:
    Coroutine CloseJaws();
};
