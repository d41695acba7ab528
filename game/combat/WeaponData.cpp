/*
 * Keeps a weapon's stats and its levelled attack effects, and resolves hits with them. Both Attack
 * overloads follow one order: build an AttackData, let the effects act on it, pass it to the
 * target's CharacterData, then run the effects' post-attack step. The overload with a source adds
 * the wielder's damage, a critical roll and the tuning parameters; the other uses the weapon's
 * damage alone. Effects are keyed by asset name, so adding and removing the same asset moves the
 * level of one entry.
 */
#include "game/combat/WeaponData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/CharacterData.h"
#include "game/core/AudioManager.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerCharacter.h"

void WeaponData::Stats::Copy(const Stats& o) { *this = o; }

// A linear search in the order added. The returned pointer aims into the vector, so it holds only
// until an entry is added or erased.
const WeaponData::WeaponAttackEffect* WeaponData::FindAttackEffect(const std::string& key) const {
    for (const auto& [k, e] : WeaponAttackEffects)
        if (k == key) return &e;
    return nullptr;
}

WeaponData::WeaponAttackEffect* WeaponData::FindEntry(const std::string& key) {
    // Casting const away is sound here because this method is itself non-const, so the entry
    // belongs to a modifiable object.
    return const_cast<WeaponAttackEffect*>(FindAttackEffect(key));
}

// Later changes to stats leave this snapshot alone until Init runs again.
void WeaponData::Init() { _baseStats.Copy(stats); }

void WeaponData::AddAttackEffect(const AssetRef<AttackEffect>& attackEffect, int level) {
    if (!attackEffect) return;
    if (WeaponAttackEffect* entry = FindEntry(attackEffect->name)) {
        // The passed level counts only for a new entry: adding at level 3 and then again at level
        // 3 gives 4, not 6.
        entry->level += 1;
        return;
    }
    WeaponAttackEffect entry;
    entry.level = level;
    entry.attackEffect = attackEffect;
    entry.damageType = attackEffect->damageType;
    WeaponAttackEffects.emplace_back(attackEffect->name, std::move(entry));
}

void WeaponData::RemoveAttackEffect(const AssetRef<AttackEffect>& attackEffect) {
    if (!attackEffect) return;
    const std::string& key = attackEffect->name;
    WeaponAttackEffect* entry = FindEntry(key);
    if (!entry) return;
    entry->level -= 1;
    Debug::LogFormat("RemoveAttackEffect>WeaponAttackEffects[{0}].level = {1}", key, entry->level);
    if (entry->level != 0) return;
    Debug::LogFormat("RemoveAttackEffect>WeaponAttackEffects[{0}] Removed", key);
    // The address comparison turns the pointer found above into the iterator that erase needs. The
    // entry pointer must not be used after this.
    WeaponAttackEffects.erase(std::find_if(WeaponAttackEffects.begin(), WeaponAttackEffects.end(),
                                           [&](const auto& p) { return &p.second == entry; }));
}

namespace {
bool Listed(std::span<const std::string> keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

void WeaponData::Attack(Character* targetCharacter, Character* sourceCharacter,
                        std::optional<std::span<const std::string>> attackEffectKeys) {
    AttackData attack(targetCharacter, sourceCharacter);
    CharacterData* user = sourceCharacter ? sourceCharacter->characterData() : nullptr;
    float damage = user ? static_cast<float>(user->stats.damage) : 0.0f;

    const GameSettings* settings = GameSettings::Instance();
    // Without settings, default parameters stand in, so the hit still resolves.
    const GameSettings::PlayerParameters params = settings ? settings->playerParameters : GameSettings::PlayerParameters{};
    // On purpose for every wielder, enemies too: the archer's critical-hit
    // gates sharpen every weapon in the level (only the damage gate below is the archer's own).
    const int roll = Random::Range(0, 100);
    if (params.criticalChance >= static_cast<float>(roll)) {
        // criticalDamage is a percentage added on top: 50 turns a damage of 5 into 7.5. The
        // weapon's own damage is added later and is not raised by the critical hit.
        damage = params.criticalDamage / 100.0f * damage + damage;
        if (targetCharacter && dynamic_cast<PlayerCharacter*>(sourceCharacter))
            AudioManager::Emit("CriticalHit", targetCharacter->transform()->position());
        // Set before the effects run, so they receive an attack already marked as critical.
        attack.critical = true;
    }
    // The wielder's share is rounded up and the weapon's share loses its fraction: 7.5 and 3.9
    // give 8 + 3 = 11.
    int physical = static_cast<int>(std::ceil(damage)) + static_cast<int>(stats.damage);
    // The damage gates raise this counter for the archer's attacks only.
    if (dynamic_cast<PlayerCharacter*>(sourceCharacter)) physical += static_cast<int>(params.damage);
    attack.AddDamage(DamageType::Physical, physical);

    CharacterData* target = targetCharacter ? targetCharacter->characterData() : nullptr;
    // A figure already dead skips the effects, though the damage call below is still made for it.
    if (targetCharacter && !targetCharacter->isDead) {
        // By index: an effect may reach code that changes this weapon's list.
        for (size_t i = 0; i < WeaponAttackEffects.size(); ++i) {
            const auto& [key, entry] = WeaponAttackEffects[i];
            // No list lets every effect act, while an empty list lets none act.
            if (attackEffectKeys && !Listed(*attackEffectKeys, key)) continue;
            if (AttackEffect* effect = entry.attackEffect.Get()) effect->OnAttack(target, user, attack, entry.level);
        }
    }
    if (target) target->Damage(attack);
    // Checked again because the damage may have killed the figure; post-attack effects are for
    // survivors.
    if (targetCharacter && !targetCharacter->isDead) {
        for (size_t i = 0; i < WeaponAttackEffects.size(); ++i) {
            const auto& entry = WeaponAttackEffects[i].second;
            if (AttackEffect* effect = entry.attackEffect.Get()) effect->OnPostAttack(target, user, attack, entry.level);
        }
    }
}

void WeaponData::Attack(Character* targetCharacter) {
    AttackData attack(targetCharacter, nullptr);
    attack.AddDamage(DamageType::Physical, static_cast<int>(stats.damage));
    CharacterData* target = targetCharacter ? targetCharacter->characterData() : nullptr;
    for (size_t i = 0; i < WeaponAttackEffects.size(); ++i) {
        const auto& entry = WeaponAttackEffects[i].second;
        // The user is null for every effect here, and the target may be null too, so an effect
        // must cope with both.
        if (AttackEffect* effect = entry.attackEffect.Get()) effect->OnAttack(target, nullptr, attack, entry.level);
    }
    if (target) target->Damage(attack);
    for (size_t i = 0; i < WeaponAttackEffects.size(); ++i) {
        const auto& entry = WeaponAttackEffects[i].second;
        if (AttackEffect* effect = entry.attackEffect.Get()) effect->OnPostAttack(target, nullptr, attack, entry.level);
    }
}

FW_REFLECT(WeaponData::Stats) {
    using S = WeaponData::Stats;
    using R = FieldRange;
    // speed and attackRate must be above 0, while the rest may be 0; a projectile count of 0
    // switches off that pattern in a volley.
    type.Field("damage", &S::damage, R::AtLeast(0))
        .Field("speed", &S::speed, R::Above(0))
        .Field("attackRate", &S::attackRate, R::Above(0))
        .Field("projectilesForwardPerShoot", &S::projectilesForwardPerShoot, R::AtLeast(0))
        .Field("projectilesSpreadPerShoot", &S::projectilesSpreadPerShoot, R::AtLeast(0))
        .Field("penetrationCharacter", &S::penetrationCharacter, R::AtLeast(0))
        .Field("ricochetCharacter", &S::ricochetCharacter, R::AtLeast(0))
        .Field("ricochetObstacle", &S::ricochetObstacle, R::AtLeast(0));
}

// Only stats is registered; the base stats come from Init, and AddAttackEffect fills the effect
// list.
FW_REFLECT(WeaponData) { type.Field("stats", &WeaponData::stats); }
