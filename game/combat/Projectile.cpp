/*
 * Flies a pooled shot from a weapon to its hits and back to the pool. Init loads the weapon,
 * upgrade counters, effect keys and target layer; FixedUpdate then steers it either straight or
 * homing. Wall collisions and figure triggers spend the counters to bounce, jump to another enemy
 * or pass through, and once none applies Free resets the object and returns it. Init has to run
 * before each flight, since a reset drops the weapon and FixedUpdate frees a shot without one.
 */
#include "game/combat/Projectile.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/ProjectileDamageVisual.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponData.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerCharacter.h"
#include "game/vfx/VFXManager.h"

namespace {
bool OnLayer(const GameObject* go, const char* layerName) {
    return go && go->layer == LayerMask::NameToLayer(layerName);
}
}  // namespace

// A view of the first _attackEffectsKeyCount entries; the vector may hold older keys behind them.
// The view goes stale when Init refills the keys.
std::span<const std::string> Projectile::attackEffectsKeys() const {
    return {_attackEffectsKeys.data(), _attackEffectsKeyCount};
}

// Read from the weapon on each call, so a change of its speed also affects shots in flight. Gives
// 0 without a weapon or its data.
float Projectile::Speed() const {
    const Weapon* w = _weapon.Get();
    const WeaponData* data = w ? w->weaponData.Get() : nullptr;
    return data ? data->stats.speed : 0.0f;
}

void Projectile::SetFacing(Vector3 forward) {
    // A zero vector has no direction, so the present facing is kept.
    if (forward.sqrMagnitude() > 0.0f) transform()->SetForward(forward);
}

void Projectile::Init(Weapon* weapon) {
    _weapon = weapon;
    _weaponData = weapon ? weapon->weaponData.Get() : nullptr;
    if (GameObject* body = projectileVisual.Get()) body->SetActive(true);
    spawnTime = Time::time;
    startPosition = weapon ? weapon->transform()->position() : transform()->position();
    gameObject()->SetActive(true);

    const WeaponData* data = _weaponData.Get();
    if (ProjectileDamageVisual* visual = _projectileDamageVisual.Get()) visual->UpdateVisual(data);

    // Without settings the counters stay as they were, which after ResetProjectile is 0 and no
    // tracking.
    if (const GameSettings* settings = GameSettings::Instance()) {
        // Every arrow takes the archer's arrow upgrades, an enemy's too, on purpose.
        const GameSettings::PlayerParameters& p = settings->playerParameters;
        _penetrationsCount = p.projectilePenetrationLevel;
        _ricochetCharacterCount = p.projectileRicochetCharacterLevel;
        _ricochetObstacleCount = p.projectileRicochetObstacleLevel;
        isTracking = p.projectileTracking;
    }
    if (isTracking && weapon) _trackingTarget = weapon->GetCharacterTarget();

    // The count is reset instead of clearing the vector: after a shot with 3 keys, one with 1 key
    // leaves 3 strings stored and a count of 1.
    _attackEffectsKeyCount = 0;
    if (data)
        for (const auto& [key, entry] : data->WeaponAttackEffects) {
            if (_attackEffectsKeyCount < _attackEffectsKeys.size())
                _attackEffectsKeys[_attackEffectsKeyCount] = key;  // reuses the string's storage
            else
                _attackEffectsKeys.push_back(key);
            ++_attackEffectsKeyCount;
        }

    // Enemies are on the "Enemy" layer: their shots hurt the player.
    const Character* wielder = weapon ? weapon->owner() : nullptr;
    // A wielder that fits neither case, or none at all, leaves _targetLayer unchanged.
    if (dynamic_cast<const PlayerCharacter*>(wielder))
        _targetLayer = "Enemy";
    else if (wielder && OnLayer(wielder->gameObject(), "Enemy"))
        _targetLayer = "Player";
}

void Projectile::FixedUpdate() {
    if (!_weapon) {
        // The weapon went with its level: nothing can resolve a hit any more.
        Free();
        return;
    }
    if (isTracking)
        Tracking();
    else
        Move();
}

void Projectile::Move() {
    Rigidbody* body = _rigidbody.Get();
    if (body) body->velocity = direction.normalized() * Speed();
    // Straight-line distance from the start, not the path flown, so a shot bouncing back towards
    // its start comes nearer again. Squares avoid a root: a lifeDistance of 20 compares against
    // 400.
    if ((transform()->position() - startPosition).sqrMagnitude() > lifeDistance * lifeDistance) Free();
}

void Projectile::Tracking() {
    Character* target = _trackingTarget.Get();
    if (target && !target->isDead) {
        const Vector3 d = (target->transform()->position() - transform()->position()).normalized();
        // Height is dropped after normalizing, so this can be shorter than 1; it serves purely as
        // a direction.
        _targetDirection = Vector3(d.x, 0.0f, d.z);
        Rigidbody* body = _rigidbody.Get();
        // The shot flies along its facing and not straight at the target, which bends the path
        // into a curve as the facing turns.
        if (body) body->velocity = transform()->forward() * Speed();
        // Zero when the target is exactly above or below; there is then no heading to look along.
        if (_targetDirection.sqrMagnitude() > 0.0f) {
            const Quaternion now = transform()->rotation();
            const Quaternion goal = Quaternion::LookRotation(_targetDirection);
            // The turn per step is capped: an angle of 180 degrees per second with a 0.02 s step
            // allows 3.6 degrees.
            const Quaternion turned = Quaternion::RotateTowards(now, goal, _rotationAngle * Time::fixedDeltaTime);
            if (body)
                body->MoveRotation(turned);
            else
                transform()->SetRotation(turned);
        }
        return;
    }
    // The target is dead or gone: keep the last homing direction and let Move take over from the
    // next physics step.
    isTracking = false;
    // Without a homing direction yet, the projectile keeps its facing.
    direction = _targetDirection.sqrMagnitude() > 0.0f ? _targetDirection : transform()->forward();
    SetFacing(direction);
}

void Projectile::OnCollisionEnter(Collision& collision) {
    // A contact reported after Free has switched the object off must not count as another hit.
    if (!gameObject()->activeInHierarchy()) return;
    const GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
    if (!OnLayer(other, "Wall")) return;
    VFXManager::PlayVFX(VFXType::Impact_Arrow_Base, transform()->position());
    AudioManager::Emit("ArrowHit.Wall", transform()->position());
    // The bounce needs a contact normal, so a collision without contacts ends the flight even with
    // bounces left.
    if (_ricochetObstacleCount <= 0 || collision.contactCount() == 0) {
        Free();
        return;
    }
    // Mirrors the heading at the wall: (1, 0, 1) against the normal (-1, 0, 0) becomes (-1, 0, 1).
    direction = Vector3::Reflect(direction, collision.GetContact(0).normal);
    SetFacing(direction);
    --_ricochetObstacleCount;
    // Set at once so the shot leaves the wall without waiting for the next FixedUpdate.
    if (Rigidbody* body = _rigidbody.Get()) body->velocity = direction.normalized() * Speed();
}

void Projectile::OnTriggerEnter(Collider& other) {
    if (!gameObject()->activeInHierarchy()) return;
    GameObject* go = other.gameObject();
    if (!OnLayer(go, _targetLayer.c_str())) return;
    Character* figure = go->GetComponent<Character>();
    if (!figure) return;
    if (Weapon* w = _weapon.Get()) w->Attack(figure, attackEffectsKeys());
    VFXManager::PlayVFX(VFXType::Impact_Arrow_Base, transform()->position());
    AudioManager::Emit("ArrowHit", transform()->position());
    // Recorded before the search below, which skips listed figures; otherwise the nearest enemy
    // would be the one just struck.
    if (!HasHit(figure)) _hitTargets.emplace_back(figure);

    RicochetData choice;
    // Jumps are spent before penetrations. With one of each and another enemy in reach, the first
    // hit redirects the shot, the second passes through and the third frees it. With no enemy in
    // reach the jump is kept and a penetration is used instead.
    if (_ricochetCharacterCount > 0 && GetClosestEnemy(figure, choice)) {
        isTracking = true;
        _trackingTarget = choice.target;
        // Measured from the shot itself, whereas the search measured its distances from the struck
        // figure.
        const Vector3 to = choice.target->transform()->position() - transform()->position();
        direction = Vector3(to.x, 0.0f, to.z).normalized();
        // Tracking flies along the facing, so turning here sends the shot off towards the new
        // target immediately.
        SetFacing(direction);
        --_ricochetCharacterCount;
        return;
    }
    if (_penetrationsCount <= 0) {
        Free();
        return;
    }
    --_penetrationsCount;
}

bool Projectile::HasHit(const Character* figure) const {
    for (const Ref<Character>& r : _hitTargets)
        if (r.Get() == figure) return true;
    return false;
}

// Finds the nearest enabled enemy around source that this shot has not hit yet. Returns false and
// leaves choice untouched when there is none.
bool Projectile::GetClosestEnemy(const Character* source, RicochetData& choice) const {
    const GameCore* core = GameCore::Instance();
    const EnabledEnemiesDataSO* enemies = core ? core->enabledEnemiesDataSO.Get() : nullptr;
    if (!enemies || !source) return false;
    const Vector3 from = source->transform()->position();
    // Starts at the squared radius, so one comparison covers both reach and nearest. With radius
    // 5, enemies at 3 and 4 give 9 < 25, then 16 is not below 9: the first wins. An enemy exactly
    // at the radius is out.
    float best = _ricochetCharacteRadius * _ricochetCharacteRadius;
    bool found = false;
    for (const Ref<Character>& r : enemies->Items) {
        Character* c = r.Get();
        if (!c || HasHit(c)) continue;
        const Vector3 offset = c->transform()->position() - from;
        const float d2 = offset.sqrMagnitude();
        if (d2 < best) {
            choice.target = c;
            choice.direction = offset;
            best = d2;
            found = true;
        }
    }
    return found;
}

// Clears what belongs to one flight so that the next user of the pooled object inherits no target,
// hit list or motion. The effect keys stay, as Init overwrites them in place.
void Projectile::ResetProjectile() {
    _penetrationsCount = 0;
    _ricochetCharacterCount = 0;
    _ricochetObstacleCount = 0;
    _trackingTarget = nullptr;
    _targetDirection = Vector3::zero();
    isTracking = false;
    _hitTargets.clear();
    gameObject()->SetActive(false);
    if (GameObject* body = projectileVisual.Get()) body->SetActive(false);
    _weapon = nullptr;
    if (Rigidbody* body = _rigidbody.Get()) {
        body->ResetCenterOfMass();
        body->velocity = Vector3::zero();
        body->angularVelocity = Vector3::zero();
    }
}

// Resets first, so the pool receives the shot switched off and without a weapon. Callers stop
// right after this, because counters, target and weapon are gone.
void Projectile::Free() {
    ResetProjectile();
    if (ProjectileManager* pool = ProjectileManager::Instance()) pool->ReturnProjectile(this);
}

// Authored values and references; the counters, hit list and current target are per-flight state
// and are not listed. _targetLayer is authored too, but Init may overwrite it.
FW_REFLECT(Projectile) {
    type.Field("_rigidbody", &Projectile::_rigidbody)
        .Field("projectile", &Projectile::projectile)
        .Field("muzzleFlash", &Projectile::muzzleFlash)
        .Field("impact", &Projectile::impact)
        .Field("projectileVisual", &Projectile::projectileVisual)
        .Field("_projectileDamageVisual", &Projectile::_projectileDamageVisual)
        .Field("lifeTime", &Projectile::lifeTime)
        .Field("lifeDistance", &Projectile::lifeDistance)
        .Field("ignoreImpactRotation", &Projectile::ignoreImpactRotation)
        .Field("_ricochetCharacteRadius", &Projectile::_ricochetCharacteRadius)
        .Field("_rotationAngle", &Projectile::_rotationAngle)
        .Field("_targetLayer", &Projectile::_targetLayer);
}
