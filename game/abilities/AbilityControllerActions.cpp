// The ability actions of AbilityController: one timed sequence each, with
// the guard, wind-up, loop, wind-down and the one report of the end.
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/abilities/AbilityController.h"
#include "game/abilities/AbilityData.h"
#include "game/characters/Character.h"
#include "game/characters/EnemyCharacter.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/ProjectileManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/core/LevelController.h"
#include "game/vfx/VFXManager.h"

namespace {
/// "enemy_attack_magic_" followed by 1, 2 or 3 at random.
std::string RandomCastAnimation() { return "enemy_attack_magic_" + std::to_string(Random::Range(1, 4)); }
}  // namespace

// The sequence loops test this just before using _character without a null check, so code that
// follows a wait needs a fresh test.
bool AbilityController::UserAlive() const {
    const Character* user = _character.Get();
    return user && !user->isDead;
}

// A missing user refuses too, as it has no target. A set handle counts as a running sequence, so a
// sequence guarded here must clear its own handle at the end or its ability stays refused. Callers
// answer a refusal with OnPostUse at once, which lets AbilityData try again on a later update.
bool AbilityController::Refuses(const CoroutineHandle& routine) const {
    const Character* user = _character.Get();
    const Character* target = user ? user->Target.Get() : nullptr;
    return !target || target->isDead || static_cast<bool>(routine);
}

void AbilityController::EnableUserActions(bool enable) {
    if (Character* user = _character.Get()) user->EnableActions(enable);
}

// Returns null when there is no core or no current level. SpawnCreepsSequence tests for that;
// MeteorSequence passes the null on as the parent.
Transform* AbilityController::LevelRoot() {
    GameCore* core = GameCore::Instance();
    LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
    return level ? level->transform() : nullptr;
}

void AbilityController::OnDisable() {
    // Switching the figure off ends its sequences; nothing of them may
    // block the actions or hang in the air when it comes back.
    _jumpRoutine = {};
    _twirlRoutine = {};
    _dashRoutine = {};
    _meteorRoutine = {};
    _spawnCreepsRoutine = {};
    _healRoutine = {};
    // A dash cut short does not reach its own clear, and the figures it had struck would then be
    // spared by the next dash.
    _dashHitCharacters.clear();
    for (const Ref<GameObject>& meteor : _meteors)
        if (GameObject* m = meteor.Get()) Object::Destroy(m);
    _meteors.clear();
}

// ---- jump ----

void AbilityController::Jump(AbilityData& abilityData, const AnimationCurve& jumpCurve, float jumpDuration) {
    if (Refuses(_jumpRoutine)) {
        abilityData.OnPostUse();
        return;
    }
    _jumpRoutine = StartCoroutine(JumpSequence(&abilityData, jumpCurve, jumpDuration));
}

// The curve is taken by value because the coroutine reads it on later frames, when the reference
// given to Jump may be gone. abilityData stays a plain pointer and is used after the last wait, so
// the record must outlive the sequence.
Coroutine AbilityController::JumpSequence(AbilityData* abilityData, AnimationCurve jumpCurve, float jumpDuration) {
    Character* user = _character.Get();
    Character* target = user ? user->Target.Get() : nullptr;
    // The landing place is fixed before the wind-up, so a target that walks on is not followed.
    const Vector3 landing = target ? target->transform()->position() : Vector3::zero();
    if (user) user->PlayAnimation("boss_jump");
    EnableUserActions(false);
    co_await WaitForSeconds(kWindUp);
    // The figure may have been destroyed during the wait, so the pointer from before it must not
    // be used again.
    user = _character.Get();
    Vector3 start = user ? user->transform()->position() : landing;
    float t = 0.0f;
    while (t < jumpDuration && UserAlive()) {
        const float s = t / jumpDuration;
        // The curve sets the start height, which the next line then blends toward the landing
        // height. With s = 0.5, a curve value of 0.8 and a landing height of 0, the figure is at
        // 0.4 of kJumpHeight.
        start.y = kJumpHeight * jumpCurve.Evaluate(s);
        _character->transform()->SetPosition(start + (landing - start) * Mathf::Clamp01(s));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // The last step of the loop falls short of s = 1, so the exact landing is set here.
    if (UserAlive()) _character->transform()->SetPosition(landing);
    EnableUserActions(true);
    // This also runs when the user died in the air: effect and sound still play, but DamagePlayers
    // then hurts no one.
    JumpExplosion(landing, kJumpRadius, kJumpDamage, _character.Get());
    co_await WaitForSeconds(kWindDown);
    // The handle is cleared before the report, so that a use following from the report is not
    // refused as still running.
    _jumpRoutine = {};
    abilityData->OnPostUse();
}

// The effect alone is raised by kJumpHitEffectHeight; sound and damage are centred on the position
// itself.
void AbilityController::JumpExplosion(Vector3 position, float radius, int damage, Character* source) {
    VFXManager::PlayVFX(VFXType::Ability_JumpHit, position + Vector3::up() * kJumpHitEffectHeight);
    AudioManager::Emit("AbilityImpact.JumpAbility", position);
    DamagePlayers(position, radius, DamageType::Physical, damage, source, false);
}

// ---- twirl ----

void AbilityController::Twirl(AbilityData& abilityData, float twirlDuration, int damage) {
    if (Refuses(_twirlRoutine)) {
        abilityData.OnPostUse();
        return;
    }
    _twirlRoutine = StartCoroutine(TwirlSequence(&abilityData, twirlDuration, damage));
}

Coroutine AbilityController::TwirlSequence(AbilityData* abilityData, float twirlDuration, int damage) {
    Character* user = _character.Get();
    const Vector3 angles = user ? user->transform()->localEulerAngles() : Vector3::zero();
    EnableUserActions(false);
    co_await WaitForSeconds(kWindUp);
    user = _character.Get();
    if (CharacterData* data = user ? user->characterData() : nullptr)
        data->AddVFX(VFXType::Ability_Twirl, Vector3::zero(), twirlDuration);
    // Time since the last hit. It is tested before the frame time is added and restarts at 0, so
    // hits fall on whole frames: with an interval of 0.5 s and frames of 0.2 s it reads 0, 0.2,
    // 0.4, 0.6 and strikes on the fourth frame, then on every third.
    float clock = 0.0f;
    float t = 0.0f;
    while (t < twirlDuration && UserAlive()) {
        Transform* body = _character->transform();
        body->Rotate(Vector3(angles.x, kTwirlSpin * Time::deltaTime, angles.z), Space::Self);
        // Read anew each frame, so a changed target is followed at once. With no living target the
        // figure spins on in place.
        const Character* target = _character->Target.Get();
        if (target && !target->isDead)
            body->SetPosition(Vector3::MoveTowards(body->position(), target->transform()->position(),
                                                   kTwirlChaseSpeed * Time::deltaTime));
        if (clock >= kTwirlDamageInterval) {
            TwirlDamage(damage, kTwirlRadius);
            clock = 0.0f;
        }
        clock += Time::deltaTime;
        t += Time::deltaTime;
        co_await NextFrame();
    }
    EnableUserActions(true);
    co_await WaitForSeconds(kWindDown);
    _twirlRoutine = {};
    abilityData->OnPostUse();
}

void AbilityController::TwirlDamage(int damage, float radius) {
    DamagePlayers(transform()->position(), radius, DamageType::Fire, damage, _character.Get(), false);
}

// ---- dash ----

void AbilityController::Dash(AbilityData& abilityData, const AnimationCurve&, float dashDuration) {
    if (Refuses(_dashRoutine)) {
        abilityData.OnPostUse();
        return;
    }
    _dashRoutine = StartCoroutine(DashSequence(&abilityData, dashDuration));
}

Coroutine AbilityController::DashSequence(AbilityData* abilityData, float dashDuration) {
    Character* user = _character.Get();
    Character* target = user ? user->Target.Get() : nullptr;
    EnableUserActions(false);
    const Vector3 from = user ? user->transform()->position() : Vector3::zero();
    const Vector3 aim = target ? target->transform()->position() : from;
    // The end lies kDashOvershoot past the target on the line from the user. From z = 0 with the
    // target at z = 6 and an overshoot of 2, the dash would end at z = 8. It is fixed before the
    // wind-up, so later steps of the target do not bend it.
    const Vector3 end = aim + (aim - from).normalized() * kDashOvershoot;
    if (CharacterData* data = user ? user->characterData() : nullptr)
        data->AddVFX(VFXType::Ability_Dash, Vector3::up() * kDashEffectHeight, dashDuration + kWindDown);
    co_await WaitForSeconds(kWindUp);
    user = _character.Get();
    // Taken again after the wind-up, so the rush begins where the figure now stands and does not
    // jump back to where it was.
    const Vector3 start = user ? user->transform()->position() : end;
    float t = 0.0f;
    while (t < dashDuration && UserAlive()) {
        _character->transform()->SetPosition(Vector3::Lerp(start, end, t / dashDuration));
        // Strikes on every frame of the rush; the list in _dashHitCharacters keeps a figure from
        // being hurt more than once.
        DashDamage(kDashDamage, kDashRadius);
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // Emptied after the loop, so the next dash can strike the same figures again.
    _dashHitCharacters.clear();
    if (UserAlive()) _character->transform()->SetPosition(end);
    EnableUserActions(true);
    co_await WaitForSeconds(kWindDown);
    _dashRoutine = {};
    abilityData->OnPostUse();
}

void AbilityController::DashDamage(int damage, float radius) {
    DamagePlayers(transform()->position(), radius, DamageType::Physical, damage, _character.Get(), true);
}

// ---- meteor ----

void AbilityController::Meteor(AbilityData& abilityData, float meteorDuration) {
    // Refuses is not used here, because a meteor that is still falling does not hold back the next
    // one: MeteorSequence reports its end before the fall.
    Character* user = _character.Get();
    const Character* target = user ? user->Target.Get() : nullptr;
    if (!target || target->isDead) {
        abilityData.OnPostUse();
        return;
    }
    VFXManager::PlayVFX(VFXType::Cast_Fire_Attack, transform()->position());
    // A target was found through user above, so user cannot be null here.
    user->PlayAnimation(RandomCastAnimation());
    _meteorRoutine = StartCoroutine(MeteorSequence(&abilityData, meteorDuration));
}

Coroutine AbilityController::MeteorSequence(AbilityData* abilityData, float meteorDuration) {
    EnableUserActions(false);
    const Character* user = _character.Get();
    const Character* target = user ? user->Target.Get() : nullptr;
    // The aim is fixed when the cast begins; the start and impact points both lie above it, so the
    // meteor falls straight down on that spot.
    const Vector3 aim = target ? target->transform()->position() : transform()->position();
    const Vector3 start = aim + Vector3::up() * kMeteorStartHeight;
    const Vector3 impact = aim + Vector3::up() * kMeteorImpactHeight;
    const Vector3 full = Vector3::one() * kMeteorScale;
    Ref<GameObject> meteor;
    const ProjectileManager* pool = ProjectileManager::Instance();
    if (const GameObject* tmpl = pool ? pool->meteorTemplate.Get() : nullptr) {
        meteor = Instantiate(tmpl, LevelRoot(), start, tmpl->transform()->rotation());
        // Also listed in the member so that OnDisable can destroy the meteor when this sequence is
        // cut off. Several may be listed at once.
        _meteors.push_back(meteor);
    }
    float t = 0.0f;
    while (t < kMeteorCharge) {
        // The last argument is the largest change of scale for this frame, not a blend factor. It
        // rises from 0 toward 1 during the charge, so the meteor grows slowly at first and then
        // faster.
        if (GameObject* m = meteor.Get())
            m->transform()->SetLocalScale(Vector3::MoveTowards(m->transform()->localScale(), full, t / kMeteorCharge));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // Reported after the charge, not after the impact, so the ability can be used again while this
    // meteor falls. Nothing below may rely on abilityData.
    abilityData->OnPostUse();
    t = 0.0f;
    // The user's life is not tested: a meteor once called keeps falling after its caster's death,
    // and DamagePlayers decides at the impact whether it hurts.
    while (t < meteorDuration) {
        if (GameObject* m = meteor.Get()) {
            m->transform()->SetLocalScale(Vector3::MoveTowards(m->transform()->localScale(), full, t / meteorDuration));
            m->transform()->SetPosition(Vector3::Lerp(start, impact, t / meteorDuration));
        }
        t += Time::deltaTime;
        co_await NextFrame();
    }
    if (GameObject* m = meteor.Get()) Object::Destroy(m);
    // Drops the references that read as empty and keeps the meteors of other sequences that are
    // still in the air.
    _meteors.erase(std::remove_if(_meteors.begin(), _meteors.end(), [](const Ref<GameObject>& r) { return !r; }),
                   _meteors.end());
    EnableUserActions(true);
    MeteorExplosion(impact, kMeteorRadius, kMeteorDamage, _character.Get());
    co_await WaitForSeconds(kMeteorWindDown);
}

// Unlike the jump, the damage is centred on the same raised point as the effect, so
// kMeteorImpactHeight takes up part of the radius at ground level.
void AbilityController::MeteorExplosion(Vector3 position, float radius, int damage, Character* source) {
    VFXManager::PlayVFX(VFXType::Explosion_Meteor, position);
    AudioManager::Emit("AbilityImpact.MeteorAbility", position);
    DamagePlayers(position, radius, DamageType::Fire, damage, source, false);
}

// ---- spawn creeps ----

void AbilityController::SpawnCreeps(AbilityData& abilityData, GameObject* creepTemplate, float spawnDuration) {
    if (Refuses(_spawnCreepsRoutine)) {
        abilityData.OnPostUse();
        return;
    }
    VFXManager::PlayVFX(VFXType::Buff_Creep_Spawn, transform()->position() + Vector3::up() * kCreepEffectHeight);
    if (Character* user = _character.Get()) user->PlayAnimation(RandomCastAnimation());
    _spawnCreepsRoutine =
        StartCoroutine(SpawnCreepsSequence(&abilityData, Ref<GameObject>(creepTemplate), spawnDuration));
}

Coroutine AbilityController::SpawnCreepsSequence(AbilityData* abilityData, Ref<GameObject> creepTemplate,
                                                 float spawnDuration) {
    Ref<EnemyCharacter> creep;
    if (const GameObject* tmpl = creepTemplate.Get()) {
        if (GameObject* copy = Instantiate(tmpl)) {
            copy->transform()->SetLocalScale(Vector3::one() * kCreepScale);
            // A random point of the flat circle becomes an offset on the ground: (0.5, -0.2) with
            // a spread of 2 gives x = 1 and z = -0.4, at the user's own height.
            const Vector2 spot = Random::insideUnitCircle() * kCreepSpread;
            copy->transform()->SetPosition(transform()->position() + Vector3(spot.x, 0.0f, spot.y));
            // The creep is already in place, so true is passed to keep its world position under
            // the new parent.
            if (Transform* level = LevelRoot()) copy->transform()->SetParent(level, true);
            VFXManager::PlayVFX(VFXType::Buff_Creep_Spawn,
                                copy->transform()->position() + Vector3::up() * kCreepArrivalEffectHeight);
            creep = copy->GetComponent<EnemyCharacter>();
        }
    }
    // The creep gets a frame to start up before its target is set. The Ref reads as empty if it is
    // destroyed in that time.
    co_await NextFrame();
    if (EnemyCharacter* summoned = creep.Get()) {
        const Character* user = _character.Get();
        // With a living target the creep gives chase at once, without waiting for the player to
        // come within its fovRadius. If the user has none, it searches by itself.
        summoned->Target = user ? user->Target.Get() : nullptr;
    }
    // The handle stays set during this rest, so no further creep is summoned until it is over.
    co_await WaitForSeconds(spawnDuration);
    _spawnCreepsRoutine = {};
    abilityData->OnPostUse();
}

// ---- heal ----

void AbilityController::Heal(AbilityData& abilityData) {
    // Healing also needs a living target, so a figure that is not fighting does not heal.
    if (Refuses(_healRoutine)) {
        abilityData.OnPostUse();
        return;
    }
    _healRoutine = StartCoroutine(HealSequence(&abilityData));
}

// The user's actions are not switched off here, so it can move and attack while it heals.
Coroutine AbilityController::HealSequence(AbilityData* abilityData) {
    co_await WaitForSeconds(kWindUp);
    const Character* user = _character.Get();
    if (CharacterData* data = user ? user->characterData() : nullptr) data->RecoverHealth(kHealAmount);
    VFXManager::PlayVFX(VFXType::Ability_Heal, transform()->position());
    co_await WaitForSeconds(kWindDown);
    _healRoutine = {};
    abilityData->OnPostUse();
}

// ---- damage ----

void AbilityController::DamagePlayers(Vector3 position, float radius, DamageType type, int damage, Character* source,
                                      bool oncePerDash) {
    // A fallen user hurts no one: its sequences run out harmlessly.
    if (!source || source->isDead) return;
    // Held as a Ref because the damage dealt in the loop may set off handlers that destroy the
    // attacker; later hits then carry null instead of a dangling pointer.
    const Ref<Character> attacker(source);
    // The mask limits the hits to the "Player" layer, so enemies standing in the sphere are left
    // out.
    Physics::OverlapSphereNonAlloc(position, radius, _hits, LayerMask::GetMask("Player"));
    for (size_t i = 0; i < _hits.size(); ++i) {
        Character* figure = _hits[i]->gameObject()->GetComponent<Character>();
        CharacterData* data = figure ? figure->characterData() : nullptr;
        // Colliders whose own object has no Character, or one without stats, are passed over.
        if (!data) continue;
        if (oncePerDash) {
            // The id is stored in place of a pointer, so a figure destroyed during the dash leaves
            // nothing dangling in the list.
            const ObjectId id = figure->GetInstanceID();
            if (std::find(_dashHitCharacters.begin(), _dashHitCharacters.end(), id) != _dashHitCharacters.end())
                continue;
            _dashHitCharacters.push_back(id);
        }
        AttackData attack(figure, attacker.Get());
        attack.AddDamage(type, damage);
        data->Damage(attack);
    }
}
