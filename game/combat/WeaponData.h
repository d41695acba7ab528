#pragma once
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/DataAsset.h"
#include "engine/scene/Behaviour.h"
#include "game/combat/DamageType.h"

class AttackEffect;
class Character;

/// The numeric side of anything that deals damage with a weapon (a
/// figure's weapon, a trap): its stats and the attack effects it carries,
/// each with a level. Attack turns one hit into an AttackData, lets the
/// effects act on it and hands it to the target's CharacterData.Damage.
class WeaponData : public Behaviour {
public:
    /// A weapon's stats (one record for the whole game).
    struct Stats {
        /// Damage per hit, added to the wielder's damage.
        float damage = 0.0f;
        /// Projectile flight speed (units/s).
        float speed = 0.0f;
        /// Minimum time between two attacks (s).
        float attackRate = 0.0f;
        /// Parallel projectiles per volley.
        int projectilesForwardPerShoot = 0;
        /// Fanned projectile pairs per volley.
        int projectilesSpreadPerShoot = 0;
        /// Carried; projectiles take these counts from the tuning parameters.
        int penetrationCharacter = 0;
        int ricochetCharacter = 0;
        int ricochetObstacle = 0;

        void Copy(const Stats& other);
    };

    /// One effect on this weapon.
    struct WeaponAttackEffect {
        /// Left empty: the key in WeaponAttackEffects carries the name.
        std::string name;
        /// The effect samples its curves at this level.
        int level = 0;
        AssetRef<AttackEffect> attackEffect;
        /// The asset's element when the entry was made.
        DamageType damageType = DamageType::Physical;
    };

    /// Declared; never raised.
    Event<> OnStatsUpgrade;
    /// The effects the weapon carries, by the asset's name, in the order added.
    std::vector<std::pair<std::string, WeaponAttackEffect>> WeaponAttackEffects;
    Stats stats;

    /// The entry under key, or null.
    const WeaponAttackEffect* FindAttackEffect(const std::string& key) const;
    const Stats& baseStats() const { return _baseStats; }

    /// Copies the current stats into the base stats.
    void Init();
    /// A new entry at level, or one level more for an effect already carried
    /// (whatever level is passed).
    void AddAttackEffect(const AssetRef<AttackEffect>& attackEffect, int level);
    /// One level less; the entry goes when its level reaches exactly 0.
    void RemoveAttackEffect(const AssetRef<AttackEffect>& attackEffect);
    /// A figure's hit: the wielder's damage (with a critical roll) plus the
    /// weapon's, the effects named in attackEffectKeys (all of them without)
    /// acting first, then the damage.
    void Attack(Character* targetCharacter, Character* sourceCharacter,
                std::optional<std::span<const std::string>> attackEffectKeys = std::nullopt);
    /// A trap's hit: the weapon's damage alone, no source, every effect.
    void Attack(Character* targetCharacter);

private:
    WeaponAttackEffect* FindEntry(const std::string& key);

    Stats _baseStats;
};
