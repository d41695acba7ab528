// Field tables of the physics components (names as the data writes them).
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// The descriptor is built on the first call and kept in a function-local static, so callers share
// one object whose address stays good until the program ends.
const FieldType* FieldTypeFor<LayerMask>::Get() {
    static const FieldType t = [] {
        FieldType f;
        reflect_detail::FillBasics<LayerMask>(f, FieldKind::LayerMask);
        f.getInt = [](const void* p) { return static_cast<int64_t>(static_cast<const LayerMask*>(p)->value); };
        // The cast keeps the low 32 bits: -1 in the data becomes 0xFFFFFFFF, which sets every
        // layer's bit.
        f.setInt = [](void* p, int64_t v) { static_cast<LayerMask*>(p)->value = static_cast<uint32_t>(v); };
        return f;
    }();
    return &t;
}

// Names are paired with enumerators one by one, so the order of the enum may change without
// touching the data.
FW_REFLECT_ENUM(CollisionDetectionMode) {
    type.Value("Discrete", CollisionDetectionMode::Discrete)
        .Value("Continuous", CollisionDetectionMode::Continuous)
        .Value("ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic)
        .Value("ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative);
}

// The collider shapes below take these two fields in through Base<Collider>, so a field added here
// reaches all three.
FW_REFLECT(Collider) { type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center); }

FW_REFLECT(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }

FW_REFLECT(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }

FW_REFLECT(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

// These are plain members written without a setter. That is enough, because SyncBodies compares
// them with the values the body proxy last noted and carries a difference into Bullet; a velocity
// in the data thus becomes the starting velocity.
FW_REFLECT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
}

// The string is the name in the data and the member pointer the place in the class: renaming a
// member leaves existing data readable as long as its string stays.
FW_REFLECT(CharacterJoint) {
    type.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}
