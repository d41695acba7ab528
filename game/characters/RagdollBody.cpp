/*
 * Switches a figure's limbs between animation and physics. OnEnable puts the limbs at rest and
 * makes one record for each body it finds, and ActivateRigidbody later flips the same colliders
 * and bodies and has StoreBodyPartsTransform fill those records.
 */
#include "game/characters/RagdollBody.h"

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/vfx/VFXManager.h"

void RagdollBody::OnEnable() {
    for (const Ref<Collider>& c : ragdollCollider)
        if (Collider* collider = c.Get()) collider->SetEnabled(false);
    for (const Ref<Rigidbody>& r : ragdollRigidBody) {
        Rigidbody* body = r.Get();
        if (!body) continue;
        body->isKinematic = true;
        body->useGravity = false;
        // Zero and identity are only placeholders; the real placement is written by
        // StoreBodyPartsTransform.
        bodyParts.push_back(BodyPart{body->transform(), Vector3::zero(), Quaternion::identity()});
    }
}

void RagdollBody::ActivateRigidbody(bool isActive, Vector3 forceDirection, float force) {
    for (const Ref<Collider>& c : ragdollCollider)
        if (Collider* collider = c.Get()) collider->SetEnabled(isActive);
    for (const Ref<Rigidbody>& r : ragdollRigidBody) {
        Rigidbody* body = r.Get();
        if (!body) continue;
        // Must come before AddForce, because a kinematic body does not respond to an impulse.
        body->isKinematic = !isActive;
        body->useGravity = isActive;
        // Every body gets the full impulse, not a share of it. The direction is not normalised, so
        // (0, 0, 2) with force 5 pushes with (0, 0, 10).
        if (isActive) body->AddForce(forceDirection * force, ForceMode::Impulse);
    }
    if (isActive) StoreBodyPartsTransform();
}

void RagdollBody::StoreBodyPartsTransform() {
    for (BodyPart& part : bodyParts) {
        Transform* t = part.transform.Get();
        if (!t) continue;
        part.storedRotation = t->rotation();
        part.storedPosition = t->position();
    }
}

void RagdollBody::OnRunAnimation() { VFXManager::PlayVFX(VFXType::Step_Trail, transform()->position()); }

FW_REFLECT(RagdollBody) {
    type.Field("ragdollRigidBody", &RagdollBody::ragdollRigidBody)
        .Field("ragdollCollider", &RagdollBody::ragdollCollider)
        .Method("OnRunAnimation", &RagdollBody::OnRunAnimation)
        .Method("StoreBodyPartsTransform", &RagdollBody::StoreBodyPartsTransform);
}
