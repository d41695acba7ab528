#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Scene;

enum class Space { World = 0, Self = 1 };

/// Placement of an object: local position, rotation and scale relative to
/// its parent. World values are derived (and cached until a change).
class Transform : public Component {
public:
    ~Transform() override;

    // ---- hierarchy ----
    Transform* parent() const { return _parent; }
    /// Moves under parent (null: a scene root). worldPositionStays keeps the
    /// world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    /// A direct child by name, or a path "a/b/c"; null when absent.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // ---- local ----
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    /// All three local parts at once (what an animator does to a bone each
    /// frame); nothing changes, not even changeVersion, when they are what
    /// the transform holds already.
    void SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Each in 0..360.
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // ---- world ----
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// World scale (exact only without skewing rotations in the chain).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    /// Turns so that forward points along value (normalised; up kept as
    /// close to world up as possible).
    void SetForward(Vector3 value) { SetRotation(Quaternion::LookRotation(value, Vector3::up())); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetRight(Vector3 value) { SetRotation(Quaternion::FromToRotation(Vector3::right(), value)); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetUp(Vector3 value) { SetRotation(Quaternion::FromToRotation(Vector3::up(), value)); }

    /// Local direction to world (rotation only).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Local point to world (scale, rotation, position of the whole chain).
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Local vector to world (scale and rotation, no position).
    Vector3 TransformVector(Vector3 v) const;

    /// Rotates by Euler angles in degrees, about the object's own axes
    /// (Space::Self) or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    /// Grows whenever the world placement (or scale) of this transform may
    /// have changed, also through a parent. Systems that mirror transforms
    /// (physics) compare it with the value they saw when they last read the
    /// placement.
    uint32_t changeVersion() const { return _changeVersion; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Object;

    void MarkDirty();
    /// Relinks under newParent (null: a root of target), moving the subtree
    /// into target; optionally keeps the world pose and/or the world scale.
    void MoveTo(Transform* newParent, Scene* target, bool keepWorldPose, bool keepWorldScale);
    void Link(Transform* newParent, int index);
    void Unlink();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();

    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable bool _dirty = true;
    uint32_t _changeVersion = 1;
};
