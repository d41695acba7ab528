/*
 * Springs a trap on a character that enters its trigger and animates what is left of it.
 * OnTriggerEnter filters what touched the trap, switches the trap's own collider off and passes
 * the character to the subclass's Use, which can build on the shared steps here: hit, shrink away
 * or break apart. Those steps work on the references that Awake takes. Shrinking runs in
 * coroutines started on the trap itself.
 */
#include "game/level/Trap.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/WeaponData.h"
#include "game/core/AudioManager.h"
#include "game/vfx/VFXManager.h"

void Trap::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    _weaponData = GetComponent<WeaponData>();
    _collider = GetComponent<Collider>();
}

void Trap::OnTriggerEnter(Collider& other) {
    Collider* own = _collider.Get();
    // Already sprung (another character in the same step).
    if (own && !own->enabled()) return;
    GameObject* go = other.gameObject();
    if (go->layer != LayerMask::NameToLayer("Player") && go->layer != LayerMask::NameToLayer("Enemy")) return;
    Character* character = go->GetComponent<Character>();
    // Leaving before the collider goes off keeps the trap armed when the object on either layer
    // has no Character.
    if (!character) return;
    if (own) own->SetEnabled(false);
    if (const TypeInfo* kind = TypeRegistry::Of(*this)) AudioManager::Emit("TrapSprung", kind->name, transform()->position());
    Use(character);
}

void Trap::Attack(Character* character) {
    if (WeaponData* data = _weaponData.Get()) data->Attack(character);
}

void Trap::AddAttackEffect(const AssetRef<AttackEffect>& attackEffect) {
    if (!attackEffect) return;
    if (WeaponData* data = _weaponData.Get()) data->AddAttackEffect(attackEffect, level);
}

void Trap::SelfRemove() { StartCoroutine(RemovePiece(0.0f, Ref<GameObject>(gameObject()))); }

void Trap::CrashExplode() {
    const Vector3 centre = transform()->position();
    // The search goes by layer and distance, so loose pieces of another broken trap within reach
    // are pushed and shrunk too.
    for (Collider* piece : Physics::OverlapSphere(centre, kExplosionRadius, LayerMask::GetMask("Crashed"))) {
        GameObject* go = piece->gameObject();
        StartCoroutine(RemovePiece(kPieceDelay, Ref<GameObject>(go)));
        if (Rigidbody* body = go->GetComponent<Rigidbody>())
            body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius, kExplosionUpwards);
    }
}

Coroutine Trap::RemovePiece(float delay, Ref<GameObject> crashedPiece) {
    co_await WaitForSeconds(delay);
    GameObject* piece = crashedPiece.Get();
    if (!piece) co_return;
    const Vector3 start = piece->transform()->localScale();
    for (float t = 0.0f; t < kShrinkTime; t += Time::deltaTime) {
        // Fetched again after each wait, since the piece may have been destroyed in the meantime.
        piece = crashedPiece.Get();
        if (!piece) co_return;
        // With frames of 0.08 s the factor runs 1, 0.6, 0.2; at t = 0.24 the loop ends without
        // another write.
        piece->transform()->SetLocalScale(start * (1.0f - t / kShrinkTime));
        co_await NextFrame();
    }
}

void Trap::ShowIntact() {
    if (GameObject* intact = mainObject.Get()) intact->SetActive(true);
    if (GameObject* broken = crashObject.Get()) broken->SetActive(false);
}

void Trap::BreakApart(Character* character, VFXType explosion) {
    Attack(character);
    VFXManager::PlayVFX(explosion, transform()->position() + Vector3::up());
    if (GameObject* intact = mainObject.Get()) intact->SetActive(false);
    // The broken model has to be active before CrashExplode, which finds the pieces through their
    // colliders.
    if (GameObject* broken = crashObject.Get()) broken->SetActive(true);
    CrashExplode();
}

FW_REFLECT(Trap) {
    type.Field("_rigidbody", &Trap::_rigidbody)
        .Field("_weaponData", &Trap::_weaponData)
        .Field("_collider", &Trap::_collider)
        .Field("level", &Trap::level)
        .Field("mainObject", &Trap::mainObject)
        .Field("crashObject", &Trap::crashObject);
}
