/*
 * Moves an item by working out its pose from the game time in each Update, so items with equal
 * settings move in step. Awake stores the local position the bobbing is centred on. The spin is
 * the exception: it adds a small turn per frame to whatever rotation the item has. The order of
 * the blocks in Update matters, as a later one overwrites the position set by an earlier one.
 */
#include "game/level/ItemFloat.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace {
/// Component index of a FloatAxis / RotationAxis value (Y = 0, X = 1, Z = 2).
int AxisIndex(int axis) { return axis == 1 ? 0 : (axis == 2 ? 2 : 1); }
}  // namespace

void ItemFloat::Awake() {
    position = transform()->localPosition();
    eulers = transform()->localEulerAngles();
}

// Unit vector along the chosen axis; scaled by an angle it serves as a set of Euler angles.
Vector3 ItemFloat::RotationAxisVector() const {
    Vector3 axis;
    axis[AxisIndex(static_cast<int>(rotateAxis))] = 1.0f;
    return axis;
}

void ItemFloat::Update() {
    Transform* t = transform();
    const float time = Time::time;

    if (LimitRotate && !Rotate) {
        // The ping-pong runs 0 to 1 and back, and the smooth step eases it at both ends. With
        // rotationAngle 45 and degreesPerSecond 1 the angle is -45 at 0 s, 0 at 0.5 s, 45 at 1 s
        // and -45 again at 2 s.
        const float angle = Mathf::SmoothStep(-rotationAngle, rotationAngle, Mathf::PingPong(time * degreesPerSecond, 1.0f));
        t->SetEulerAngles(RotationAxisVector() * angle);
    }
    if (Rotate) {
        // From here on eulers no longer holds the angles taken in Awake.
        eulers = RotationAxisVector() * (degreesPerSecond * Time::deltaTime);
        t->Rotate(eulers, Space::Self);
    }
    if (Float) {
        Vector3 p = position;
        // Starts from the stored centre each frame, so the offset does not accumulate.
        p[AxisIndex(static_cast<int>(floatAxis))] += delta * std::cos(time * freq);
        t->SetLocalPosition(p);
    }

    scalingTime = time * scalingSpeed;
    const float pulse = Mathf::PingPong(scalingTime, scaleLength);
    if (Scale3D) {
        t->SetLocalScale(Vector3::one() * (pulse + targetScale));
        if (SpriteRenderer* sprite = spriteRenderer.Get()) {
            // Opaque at the smallest size and gone at the largest; a scaleLength of 0 would divide
            // by zero, so it counts as opaque.
            const float alpha = scaleLength != 0.0f ? Mathf::Clamp01(1.0f - pulse / scaleLength) : 1.0f;
            sprite->color = Color(1.0f, 1.0f, 1.0f, alpha);
        }
    } else if (Scale2D) {
        // The z scale is 0, which flattens the item.
        t->SetLocalScale(Vector3(pulse + targetScale, pulse + targetScale, 0.0f));
    }

    if (MoveInfinite) {
        const float w = time * infiniteSpeed;
        // At w = 0 k is 1 and x is at its full width; at a quarter turn k is 0.5 and x and y are
        // both 0, the crossing point. The path lies about the parent's origin raised by yOffset,
        // not about the stored position.
        const float k = 2.0f / (3.0f - std::cos(2.0f * w));
        t->SetLocalPosition(Vector3(xInfiniteScale * k * std::cos(w), yInfiniteScale * k * std::sin(2.0f * w) / 2.0f + yOffset, 0.0f));
    }
}

FW_REFLECT_ENUM(ItemFloat::FloatAxis) {
    type.Value("Y", ItemFloat::FloatAxis::Y).Value("X", ItemFloat::FloatAxis::X).Value("Z", ItemFloat::FloatAxis::Z);
}

FW_REFLECT_ENUM(ItemFloat::RotationAxis) {
    type.Value("Y", ItemFloat::RotationAxis::Y).Value("X", ItemFloat::RotationAxis::X).Value("Z", ItemFloat::RotationAxis::Z);
}

FW_REFLECT(ItemFloat) {
    type.Field("delta", &ItemFloat::delta)
        .Field("freq", &ItemFloat::freq)
        .Field("degreesPerSecond", &ItemFloat::degreesPerSecond)
        .Field("scalingSpeed", &ItemFloat::scalingSpeed)
        .Field("scaleLength", &ItemFloat::scaleLength)
        .Field("targetScale", &ItemFloat::targetScale)
        .Field("rotationAngle", &ItemFloat::rotationAngle)
        .Field("Float", &ItemFloat::Float)
        .Field("Rotate", &ItemFloat::Rotate)
        .Field("LimitRotate", &ItemFloat::LimitRotate)
        .Field("Scale2D", &ItemFloat::Scale2D)
        .Field("Scale3D", &ItemFloat::Scale3D)
        .Field("MoveInfinite", &ItemFloat::MoveInfinite)
        .Field("infiniteSpeed", &ItemFloat::infiniteSpeed)
        .Field("xInfiniteScale", &ItemFloat::xInfiniteScale)
        .Field("yInfiniteScale", &ItemFloat::yInfiniteScale)
        .Field("yOffset", &ItemFloat::yOffset)
        .Field("spriteRenderer", &ItemFloat::spriteRenderer)
        .Field("floatAxis", &ItemFloat::floatAxis)
        .Field("rotateAxis", &ItemFloat::rotateAxis);
}
