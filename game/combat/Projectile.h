#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Character;
class GameObject;
class ProjectileDamageVisual;
class Rigidbody;
class Weapon;
class WeaponData;

/// An arrow or bolt from the pool. It flies straight at its weapon's speed
/// or homes on a figure, hurts the figures of its target layer it passes
/// through (through its weapon, with the effects the weapon carried at
/// launch), may pass through several (penetration), jump on to the nearest
/// other enemy (character ricochet) and bounce off walls; the counts come
/// from the tuning parameters at launch. Used up or out of range, it goes
/// back to the pool.
class Projectile : public Behaviour {
    FW_REFLECTED;

public:
    /// What a character ricochet jumps to.
    struct RicochetData {
        Character* target = nullptr;
        /// From the figure just hit to target (not normalised).
        Vector3 direction;
    };

    Ref<Rigidbody> _rigidbody;
    /// Authored links; no rule reads these three.
    Ref<GameObject> projectile;
    Ref<GameObject> muzzleFlash;
    Ref<GameObject> impact;
    /// The visible body: shown at launch, hidden for magic weapons and in the pool.
    Ref<GameObject> projectileVisual;
    Ref<ProjectileDamageVisual> _projectileDamageVisual;
    /// Authored; no rule reads it.
    float lifeTime = 3.0f;
    /// Flight range from startPosition (units).
    float lifeDistance = 50.0f;
    /// The launching weapon's position at launch.
    Vector3 startPosition;
    /// Time of the launch (s); no rule reads it.
    float spawnTime = 0.0f;
    /// Straight-flight direction (need not be unit length).
    Vector3 direction;
    /// Authored; no rule reads it.
    bool ignoreImpactRotation = false;
    bool isTracking = false;

    /// Launch by weapon, after its position, direction and facing were set.
    void Init(Weapon* weapon);
    /// Resets the projectile and returns it to the pool.
    void Free();

    Weapon* weapon() const { return _weapon.Get(); }
    Character* trackingTarget() const { return _trackingTarget.Get(); }
    int penetrationsCount() const { return _penetrationsCount; }
    int ricochetCharacterCount() const { return _ricochetCharacterCount; }
    int ricochetObstacleCount() const { return _ricochetObstacleCount; }
    const std::string& targetLayer() const { return _targetLayer; }
    /// The weapon's effect names taken at launch.
    std::span<const std::string> attackEffectsKeys() const;
    /// Figures hit during this flight.
    const std::vector<Ref<Character>>& hitTargets() const { return _hitTargets; }

    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    friend class ProjectileManager;

    void Move();
    void Tracking();
    void ResetProjectile();
    /// The nearest enabled enemy strictly within the ricochet radius of
    /// source that this flight has not hit yet (the earlier in the set on a tie).
    bool GetClosestEnemy(const Character* source, RicochetData& choice) const;
    bool HasHit(const Character* figure) const;
    /// Flight speed of the launching weapon.
    float Speed() const;
    void SetFacing(Vector3 forward);

    Vector3 _targetDirection;
    int _penetrationsCount = 0;
    int _ricochetCharacterCount = 0;
    float _ricochetCharacteRadius = 10.0f;
    int _ricochetObstacleCount = 0;
    Ref<Weapon> _weapon;
    Ref<WeaponData> _weaponData;
    Ref<Character> _trackingTarget;
    std::vector<Ref<Character>> _hitTargets;
    /// Homing turn rate (degrees/s).
    float _rotationAngle = 90.0f;
    std::string _targetLayer = "Enemy";
    // Kept at their largest size so that a launch allocates nothing; the
    // first _attackEffectsKeyCount entries are this flight's.
    std::vector<std::string> _attackEffectsKeys;
    size_t _attackEffectsKeyCount = 0;
    /// In the pool's queue (kept by the pool).
    bool _queued = false;
};
