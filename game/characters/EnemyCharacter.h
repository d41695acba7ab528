#pragma once
#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "game/characters/Character.h"

class EnabledEnemiesDataSO;

/// An enemy figure (goblin, warrior, boss, summoned creep). It waits until
/// the player comes within fovRadius, rallies the enemies around it, then
/// chases the player at its moveSpeed stat, stops within its weapon's reach
/// and attacks; one left more than 20 units behind the player is switched
/// off. While enabled it is a member of the shared enemy set. The boss's
/// death wins the level and drops the money chest where it stood.
class EnemyCharacter : public Character {
public:
    /// Beyond this distance (units) a chased player ahead along +z leaves the enemy behind.
    static constexpr float kLeftBehindDistance = 20.0f;
    /// The boss's chest lands this far below, the money burst this far above the spawn point.
    static constexpr float kChestDrop = 1.0f;
    static constexpr float kMoneyBurstHeight = 1.0f;

    /// Turn rate toward the target (the forward vector's step per second).
    float rotationSpeed = 10.0f;
    /// Authored; the chase speed is the moveSpeed stat.
    float moveSpeed = 5.0f;
    /// Authored; the reach is the weapon's attackRadius.
    float attackRadius = 1.0f;
    /// Sensing radius for the player (units).
    float fovRadius = 0.0f;
    /// The shared set of enabled enemies (may be empty).
    AssetRef<EnabledEnemiesDataSO> _enabledEnemiesDataSO;
    /// World position when last enabled.
    Vector3 _baseSpawnPosition;
    /// The figure's own decisions on or off (ability actions switch them off).
    bool isActionsEnabled = true;

    void EnableActions(bool enable) override { isActionsEnabled = enable; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Takes the player as target when it is within fovRadius, or chases
    /// the target it has.
    void UpdateTarget();
    /// Attacks within the weapon's reach, otherwise runs at the target.
    void Chase(Character* target);
    void RotateToTarget(const Character* target);
    /// Asks the weapon to attack.
    void Attack();
    /// The enemy's death listener: leaves the set; a boss wins the level and
    /// drops the chest; the main collider goes off.
    void Death();
};
