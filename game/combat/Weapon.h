#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"
#include "game/combat/Item.h"

class AttackEffect;
class Character;
class WeaponData;

/// A figure's weapon. A melee weapon hits the wielder's target directly; a
/// ranged one fires volleys of pooled projectiles (parallel forward lines
/// and fanned spread pairs) followed by a burst of repeat volleys; a magic
/// one fires the same patterns with the projectile body hidden and carries
/// its element's attack effect. The weapon decides when an attack may
/// happen (its attack rate); its WeaponData resolves the damage.
class Weapon : public Item {
public:
    enum class WeaponType : int { None = 0, Melee = 1, Ranged = 2, Magic = 3 };

    /// Distance within which an enemy wielder stops and attacks.
    float attackRadius = 2.0f;
    WeaponType weaponType = WeaponType::None;
    Ref<WeaponData> weaponData;
    /// Sideways distance between two forward lines.
    float forwardSpacing = 0.0f;
    /// Authored; no rule reads it.
    float spreadAngle = 0.0f;
    /// Upper bound of the whole fan's opening (degrees).
    float maxSpreadAngle = 360.0f;
    /// Spawn points of the last forward volley (world).
    std::vector<Vector3> projectilesForwardPoints;
    /// Directions of the last spread volley.
    std::vector<Vector3> projectilesSpreadDirections;
    /// Element of a magic weapon.
    DamageType magicType = DamageType::Physical;
    /// Time gathered towards the next shot or cast (s).
    float shootElapsed = 0.0f;
    /// Time gathered towards the next melee hit (s).
    float hitElapsed = 0.0f;

    /// The wielder.
    Character* owner() const { return _character.Get(); }
    /// The wielder's current target.
    Character* GetCharacterTarget() const;

    void UsedBy(Character* character) override;
    /// Takes the wielder; the first melee hit may come at once, the first
    /// shot after one attack rate. A magic weapon adds its element's effect.
    void EquipedBy(Character* character) override;
    /// One attack attempt; called every frame the wielder wants to attack.
    /// Only these calls advance the attack timers.
    void Attack();
    /// One volley aimed at a world point, then a burst; no rate, no animation.
    void AttackAtPoint(Vector3 point);
    /// Resolves a hit on targetCharacter through the weapon data: only the
    /// effects named in projectileAttackEffectKeys act, all of them without.
    void Attack(Character* targetCharacter,
                std::optional<std::span<const std::string>> projectileAttackEffectKeys = std::nullopt);
    void AddAttackEffect(const AssetRef<AttackEffect>& attackEffect);
    void RemoveAttackEffect(const AssetRef<AttackEffect>& attackEffect);

private:
    void Hit();
    void Shoot();
    void Cast();
    void ShootAtPoint(Vector3 point);
    void ShootProjectile();
    void ShootMagicProjectile();
    Coroutine ShootBurst();
    /// Rebuilds projectilesForwardPoints: lines points across the weapon's
    /// right axis, centred on it, forwardSpacing apart.
    void SetForwardShoot(int lines);
    /// Rebuilds projectilesSpreadDirections: lines pairs about the world
    /// vertical, +angle then -angle.
    void SetSpreadShoot(int lines, Vector3 weaponDirection);
    /// Fires the forward lines and spread pairs along direction (a count of
    /// 0 or less fires nothing for its pattern).
    void Volley(Vector3 direction);
    void SpawnProjectile(Vector3 spawnPosition, Vector3 spawnDirection);

    Ref<Character> _character;
};
