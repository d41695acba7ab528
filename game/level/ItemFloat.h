#pragma once
#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SpriteRenderer;

/// Small motions of a level item, each switched on by itself: bobbing along
/// an axis, spinning, swinging to and fro, pulsing in 2D or 3D (a 3D pulse
/// fades its sprite as it grows) and tracing a figure-eight. Where two
/// motions would set the same thing, the spin wins over the swing, the 3D
/// pulse over the 2D one and the figure-eight over the bobbing.
class ItemFloat : public Behaviour {
    FW_REFLECTED;

public:
    enum class FloatAxis : int { Y = 0, X = 1, Z = 2 };
    enum class RotationAxis : int { Y = 0, X = 1, Z = 2 };

    /// Bobbing amplitude (local units).
    float delta = 1.0f;
    /// Bobbing angular frequency (radians per second).
    float freq = 1.0f;
    /// Spin speed (degrees per second); for the swing, half-swings per second.
    float degreesPerSecond = 1.0f;
    /// Pulse speed factor.
    float scalingSpeed = 1.0f;
    /// Pulse amplitude (the ping-pong length).
    float scaleLength = 1.0f;
    /// Pulse base scale.
    float targetScale = 1.0f;
    /// Half-range of the swing (degrees).
    float rotationAngle = 45.0f;
    /// Local position when created: the bobbing centre.
    Vector3 position;
    /// Local angles when created; then the last spin step.
    Vector3 eulers;
    /// Current pulse time (game time × scalingSpeed).
    float scalingTime = 0.0f;
    bool Float = false;
    bool Rotate = false;
    bool LimitRotate = false;
    bool Scale2D = false;
    bool Scale3D = false;
    bool MoveInfinite = false;
    /// Figure-eight speed factor.
    float infiniteSpeed = 2.0f;
    /// Figure-eight width and height.
    float xInfiniteScale = 2.0f;
    float yInfiniteScale = 2.0f;
    float yOffset = 0.0f;
    /// Faded by the 3D pulse (may be absent).
    Ref<SpriteRenderer> spriteRenderer;
    FloatAxis floatAxis = FloatAxis::Y;
    RotationAxis rotateAxis = RotationAxis::Y;

    void Awake() override;
    void Update() override;

private:
    Vector3 RotationAxisVector() const;
};
