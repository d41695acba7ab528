/*
 * Builds figures in code so that character tests need no asset files. SetUp brings the
 * process-wide state (clock, layer names, collision matrix, gravity) to known values and fills one
 * animator controller, which Figure then hands to each animator it creates. A test makes its
 * figures, acts on them and steps frames through the scene fixture. Manager is a separate call
 * because the removal of a dead figure is also tested without a curve.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/AnimationManager.h"
#include "game/characters/Character.h"
#include "game/characters/RagdollBody.h"
#include "tests/support/SceneFixture.h"

/// A live scene with figures made in code: a Character with an animator
/// that has the seven parameters the figures use, and a ragdoll of limbs.
class CharacterFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Time::Reset();
        LayerMask::ResetLayerNames();
        Physics::ResetLayerCollisionMatrix();
        Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
        controller = std::make_shared<AnimatorController>();
        auto param = [&](const char* name, AnimatorParameterType type) {
            AnimatorParameter p;
            p.name = name;
            p.type = type;
            controller->parameters.push_back(p);
        };
        param("Idle", AnimatorParameterType::Trigger);
        param("Run", AnimatorParameterType::Trigger);
        param("Attack", AnimatorParameterType::Trigger);
        param("IsAttacking", AnimatorParameterType::Bool);
        param("AttackSpeed", AnimatorParameterType::Float);
        param("Hit", AnimatorParameterType::Trigger);
        param("MoveWeight", AnimatorParameterType::Float);
        // One layer with three bare states is enough here: they give a test names to play, and no
        // transitions are set up that could switch states on their own.
        controller->layers.push_back({});
        controller->layers[0].name = "Base";
        for (const char* s : {"idle", "run", "level_up"}) {
            controller->layers[0].states.push_back({});
            controller->layers[0].states.back().name = s;
        }
    }
    // The static settings outlive the scene, so they are reset once more after it has gone, and
    // later tests start from the defaults.
    void TearDown() override {
        SceneFixture::TearDown();
        LayerMask::ResetLayerNames();
        Physics::ResetLayerCollisionMatrix();
        Time::Reset();
    }

    /// A figure at position with an animator and limbs of the given masses
    /// (sphere limbs 0.6 apart above the root, no joints).
    Character* Figure(const char* name, Vector3 position, std::vector<float> limbMasses = {1.0f, 2.0f},
                      const char* layer = "Enemy") {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform()->SetPosition(position);
        // The root collider is kept tiny so that distance checks against a figure nearly equal the
        // distance between positions: at 10.5 its edge is still 10.45 away.
        go->AddComponent<SphereCollider>()->radius = 0.05f;
        auto* animator = go->AddComponent<Animator>();
        animator->controller = AssetRef<AnimatorController>(controller);
        // Both lists are filled in the same loop, so entry i of each belongs to limb i.
        std::vector<Ref<Rigidbody>> bodies;
        std::vector<Ref<Collider>> colliders;
        for (size_t i = 0; i < limbMasses.size(); ++i) {
            GameObject* limb = Create(("Limb" + std::to_string(i)).c_str(), go->transform());
            limb->layer = go->layer;
            // Limb 0 sits at height 1.0 and limb 1 at 1.6, which tests use as the expected stored
            // positions.
            limb->transform()->SetLocalPosition(Vector3(0, 1.0f + 0.6f * static_cast<float>(i), 0));
            auto* rb = limb->AddComponent<Rigidbody>();
            rb->mass = limbMasses[i];
            auto* c = limb->AddComponent<SphereCollider>();
            c->radius = 0.25f;
            bodies.emplace_back(rb);
            colliders.emplace_back(c);
        }
        go->SetActive(false);  // the ragdoll lists are set before it wakes, as a template's are
        auto* ragdoll = go->AddComponent<RagdollBody>();
        ragdoll->ragdollRigidBody = bodies;
        ragdoll->ragdollCollider = colliders;
        auto* character = go->AddComponent<Character>();
        character->_animator = animator;
        character->_ragdollBody = ragdoll;
        go->SetActive(true);
        return character;
    }

    /// The scene's death-removal curve holder, with a straight 0..1 curve.
    AnimationManager* Manager() {
        auto* m = Create("AnimationManager")->AddComponent<AnimationManager>();
        m->deathRemoveCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        return m;
    }

    // Shared by all figures of a test: a parameter added here reaches every one of them, and an
    // animator that already exists needs a Rebind afterwards.
    std::shared_ptr<AnimatorController> controller;
};
