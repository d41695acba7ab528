/*
 * Ties a figure's parts together and turns its state changes into animator parameters. Awake
 * prepares the stats, then Start sets up the weapon and ability holders that may rely on them. A
 * death runs through SetState, the ragdoll and the listeners before a coroutine sinks and
 * deactivates the body. The stats, animator, ragdoll and holders are each tested before use, so a
 * figure without one of them skips that step.
 */
#include "game/characters/Character.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/abilities/AbilityController.h"
#include "game/characters/AnimationManager.h"
#include "game/characters/RagdollBody.h"

#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/WeaponController.h"
#include "game/level/UsedItemObject.h"

CharacterData* Character::characterData() const { return _characterData.Get(); }
Rigidbody* Character::rigidbody() const { return _rigidbody.Get(); }
Collider* Character::collider() const { return _collider.Get(); }
Animator* Character::animator() const { return _animator.Get(); }
RagdollBody* Character::ragdollBody() const { return _ragdollBody.Get(); }

bool Character::isDisabled() const {
    // A figure without stats counts as not disabled.
    if (CharacterData* data = _characterData.Get()) return data->stats.disabled;
    return false;
}

void Character::Awake() {
    if (CharacterData* data = _characterData.Get()) data->Init(this);
}

void Character::Start() {
    if (WeaponController* weapon = weaponController.Get()) weapon->Init(this);
    if (AbilityController* abilities = abilityController.Get()) abilities->Init(this);
    // A figure that is still Idle, the default, leaves through the early return, so no idle
    // trigger is sent here.
    SetState(CharacterState::Idle, false, false);
}

void Character::SetState(CharacterState newState, bool ignoreAnimation, bool forceSet) {
    // Enemies call this every frame while they chase or wait; without the early return each call
    // would set the trigger again.
    if (newState == state && !forceSet) return;
    state = newState;
    Animator* anim = _animator.Get();
    switch (newState) {
        case CharacterState::Idle:
            if (anim) {
                anim->SetTrigger(idle_trigger);
                anim->SetFloat(move_weight, 0.0f);
                // Within this switch only Idle clears the bool that AttackMove sets; going from
                // AttackMove to Run leaves it true.
                anim->SetBool(attack_bool, false);
            }
            break;
        case CharacterState::Run:
            if (anim && !ignoreAnimation) anim->SetTrigger(run_trigger);
            break;
        case CharacterState::Attack:
            if (anim) anim->SetFloat(move_weight, 0.0f);
            break;
        case CharacterState::AttackMove:
            if (anim) anim->SetBool(attack_bool, true);
            break;
        case CharacterState::Dead:
            // The flag outlasts the state: a later change to Idle would leave isDead true, so test
            // the flag rather than the state.
            isDead = true;
            break;
    }
}

void Character::SetMoveWeight(float value) {
    if (Animator* anim = _animator.Get()) anim->SetFloat(move_weight, value);
}

void Character::PlayAnimation(const std::string& animationName) {
    if (Animator* anim = _animator.Get()) anim->Play(animationName);
}

void Character::OnDeath(const AttackData& attackData) { Die(attackData.direction); }

void Character::Die(Vector3 attackDirection) {
    SetState(CharacterState::Dead, false, false);
    // The animator goes off before the ragdoll comes on, so it no longer poses limbs that physics
    // is to move.
    if (Animator* anim = _animator.Get()) anim->SetEnabled(false);
    if (RagdollBody* ragdoll = _ragdollBody.Get()) ragdoll->ActivateRigidbody(true, attackDirection, kDeathImpulse);
    // Cleared before the listeners run, so they already find the figure without a target.
    Target = nullptr;
    OnDeathAction.Invoke();
    // A listener may have switched the figure off; then there is nothing to remove.
    if (isActiveAndEnabled()) StartCoroutine(RemoveAfterDeath());
}

Coroutine Character::RemoveAfterDeath() {
    co_await WaitForSeconds(kRemoveDelay);
    // The ragdoll goes off before the sinking starts, so physics does not work against the
    // positions written below.
    if (RagdollBody* ragdoll = _ragdollBody.Get()) ragdoll->ActivateRigidbody(false, Vector3::zero(), 0.0f);
    Transform* body = transform();
    // Every step is measured from this fixed position, so the offsets replace each other instead
    // of adding up.
    const Vector3 rest = body->localPosition();
    float t = 0.0f;
    while (t < kRemoveDuration) {
        float sink = 0.0f;
        // Without a manager sink stays 0: the body keeps its place and is still deactivated when
        // the time is up.
        if (AnimationManager* manager = AnimationManager::Instance())
            sink = manager->deathRemoveCurve.Evaluate(t / kRemoveDuration);
        // At t = 0.25 the curve is sampled at 0.25 / 0.5 = 0.5; a value of 0.4 there puts the body
        // 0.4 units below rest.
        body->SetLocalPosition(rest - Vector3::up() * (sink * kSinkDepth));
        co_await NextFrame();
        t += Time::deltaTime;
    }
    // For an enemy this also triggers OnDisable, whose removal from the set then finds nothing
    // left to remove.
    gameObject()->SetActive(false);
}

void Character::SpawnUsedItem(const std::shared_ptr<Texture2D>& powerUpSprite) {
    // A null sprite is allowed and logs an empty name.
    Debug::Log("SpawnUsedItem = " + (powerUpSprite ? powerUpSprite->name : std::string()));
    GameObject* tmpl = _usedItemObjectTemplate.Get();
    if (!tmpl) return;
    GameObject* item = Instantiate(tmpl, transform());
    if (!item) return;
    item->transform()->SetLocalPosition(Vector3::zero());
    if (UsedItemObject* used = item->GetComponent<UsedItemObject>()) used->Spawn(powerUpSprite);
}

void Character::GetEnemyAgroFor(Character* target) {
    const std::vector<Collider*> hits =
        Physics::OverlapSphere(transform()->position(), kAgroRadius, LayerMask::GetMask("Enemy"));
    for (Collider* c : hits) {
        // Colliders without a Character on their own object are skipped; a figure hit through
        // several colliders just gets the same target again.
        if (Character* figure = c->gameObject()->GetComponent<Character>()) figure->Target = target;
    }
}

FW_REFLECT_ENUM(CharacterState) {
    type.Value("Idle", CharacterState::Idle)
        .Value("Run", CharacterState::Run)
        .Value("Attack", CharacterState::Attack)
        .Value("AttackMove", CharacterState::AttackMove)
        .Value("Dead", CharacterState::Dead);
}

// OnDeathAction is not registered, since listeners subscribe at run time, as EnemyCharacter does
// in Awake.
FW_REFLECT(Character) {
    type.Field("_rigidbody", &Character::_rigidbody)
        .Field("_collider", &Character::_collider)
        .Field("_animator", &Character::_animator)
        .Field("idle_trigger", &Character::idle_trigger)
        .Field("run_trigger", &Character::run_trigger)
        .Field("attack_trigger", &Character::attack_trigger)
        .Field("attack_bool", &Character::attack_bool)
        .Field("attack_speed_float", &Character::attack_speed_float)
        .Field("hit_trigger", &Character::hit_trigger)
        .Field("move_weight", &Character::move_weight)
        .Field("_ragdollBody", &Character::_ragdollBody)
        .Field("state", &Character::state)
        .Field("isDead", &Character::isDead)
        .Field("isBoss", &Character::isBoss)
        .Field("_usedItemObjectTemplate", &Character::_usedItemObjectTemplate)
        .Field("Target", &Character::Target);
    type.Field("_characterData", &Character::_characterData);
    type.Field("weaponController", &Character::weaponController);
    type.Field("abilityController", &Character::abilityController);
}
