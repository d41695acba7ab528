#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Collider;
class Rigidbody;
class Transform;

/// The limbs of a figure as physics bodies joined by CharacterJoints. While
/// the figure lives the limbs are kinematic, gravity off, colliders off (the
/// animator moves them); ActivateRigidbody hands them to the physics.
class RagdollBody : public Behaviour {
public:
    /// One limb's transform and its last stored world placement (a snapshot).
    struct BodyPart {
        Ref<Transform> transform;
        Vector3 storedPosition;
        Quaternion storedRotation;
    };

    /// The limbs' bodies (template data).
    std::vector<Ref<Rigidbody>> ragdollRigidBody;
    /// The limbs' colliders (template data).
    std::vector<Ref<Collider>> ragdollCollider;
    /// One record per limb body, appended each time the component is enabled.
    std::vector<BodyPart> bodyParts;

    /// Physics on: colliders on, bodies dynamic with gravity and an impulse
    /// forceDirection × force each, then the placements are stored. Off:
    /// colliders off, bodies kinematic without gravity.
    void ActivateRigidbody(bool isActive, Vector3 forceDirection, float force);
    /// Records every body part's current world position and rotation.
    void StoreBodyPartsTransform();
    /// Footstep event of the run animation: the Step_Trail effect at this object.
    void OnRunAnimation();

    void OnEnable() override;
};
