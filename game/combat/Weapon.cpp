/*
 * Turns attack calls into melee hits or volleys of pooled projectiles. Attack() picks a path by
 * weapon type; each path compares its timer with the attack rate, acts, resets the timer and then
 * adds the frame's time. Ranged and magic attacks both go through Volley, which rebuilds two
 * member lists, start points and directions, and spawns one projectile per entry. The damage
 * itself is left to WeaponData, reached through the Attack overload that takes a target.
 */
#include "game/combat/Weapon.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/core/AudioManager.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/WeaponData.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameSettings.h"
#include "game/vfx/VFXManager.h"

namespace {
/// Melee hits come at once after equipping.
constexpr float kFirstHitElapsed = 99.0f;
constexpr float kBurstDelay = 0.1f;
/// Degrees of fan per spread pair before the opening is clamped.
constexpr float kSpreadDegreesPerLine = 10.0f;

/// "prefix" followed by 1, 2 or 3 at random.
std::string RandomAttackAnimation(const char* prefix) { return prefix + std::to_string(Random::Range(1, 4)); }
}  // namespace

Character* Weapon::GetCharacterTarget() const {
    Character* c = _character.Get();
    return c ? c->Target.Get() : nullptr;
}

// Only stores the wielder; the timers and the magic effect are left to EquipedBy.
void Weapon::UsedBy(Character* character) { _character = character; }

void Weapon::EquipedBy(Character* character) {
    _character = character;
    shootElapsed = 0.0f;
    hitElapsed = kFirstHitElapsed;
    if (weaponType != WeaponType::Magic) return;
    // weaponData must be set by now, since AddAttackEffect does nothing without it. Equipping the
    // same magic weapon again raises the effect's level by one, because the effect is already
    // carried.
    if (const WeaponManager* manager = WeaponManager::Instance())
        if (AssetRef<AttackEffect> effect = manager->MagicEffect(magicType)) AddAttackEffect(effect);
}

void Weapon::Attack() {
    switch (weaponType) {
        case WeaponType::None: break;
        case WeaponType::Melee: Hit(); break;
        case WeaponType::Ranged: Shoot(); break;
        case WeaponType::Magic: Cast(); break;
    }
}

// The timer restarts even when there is no target, so a swing at nothing still costs a full
// interval.
void Weapon::Hit() {
    const WeaponData* data = weaponData.Get();
    if (data && hitElapsed >= data->stats.attackRate) {
        Character* wielder = _character.Get();
        if (Character* target = GetCharacterTarget()) {
            Attack(target);
            if (wielder) wielder->PlayAnimation(RandomAttackAnimation("enemy_attack_"));
        }
        hitElapsed = 0.0f;
    }
    // Added after the reset, so the attacking frame counts towards the next interval. With a rate
    // of 1 s and frames of 0.25 s, the timer leaves the attacking call at 0.25 and reaches 1 after
    // three more, so the fourth call after a hit strikes again.
    hitElapsed += Time::deltaTime;
}

void Weapon::Shoot() {
    const WeaponData* data = weaponData.Get();
    if (data && shootElapsed >= data->stats.attackRate) {
        if (Character* wielder = _character.Get()) wielder->PlayAnimation("attack_once");
        ShootProjectile();
        // The first volley has already gone out; the coroutine adds only the repeats and leaves
        // shootElapsed alone, so a burst does not delay the next shot.
        StartCoroutine(ShootBurst());
        shootElapsed = 0.0f;
    }
    shootElapsed += Time::deltaTime;
}

// Shares shootElapsed with Shoot, but starts no burst: one cast is one volley.
void Weapon::Cast() {
    const WeaponData* data = weaponData.Get();
    if (data && shootElapsed >= data->stats.attackRate) {
        Character* wielder = _character.Get();
        if (wielder) wielder->PlayAnimation(RandomAttackAnimation("enemy_attack_magic_"));
        ShootMagicProjectile();
        // The cast effect appears at the wielder, or at the weapon itself when nobody holds it.
        const Vector3 at = wielder ? wielder->transform()->position() : transform()->position();
        if (magicType == DamageType::Fire) VFXManager::PlayVFX(VFXType::Cast_Fire_Attack, at);
        if (magicType == DamageType::Poison) VFXManager::PlayVFX(VFXType::Cast_Poison_Attack, at);
        shootElapsed = 0.0f;
    }
    shootElapsed += Time::deltaTime;
}

void Weapon::AttackAtPoint(Vector3 point) {
    ShootAtPoint(point);
    StartCoroutine(ShootBurst());
}

// The difference keeps its vertical part, so a point above or below the weapon tilts the volley.
void Weapon::ShootAtPoint(Vector3 point) { Volley((point - transform()->position()).normalized()); }

void Weapon::ShootProjectile() { Volley(transform()->forward()); }

void Weapon::ShootMagicProjectile() { ShootProjectile(); }

void Weapon::Volley(Vector3 direction) {
    const WeaponData* data = weaponData.Get();
    if (!data) return;
    const int forward = data->stats.projectilesForwardPerShoot;
    const int spread = data->stats.projectilesSpreadPerShoot;
    // A count of 0 or less fires nothing for its pattern: the list is
    // emptied rather than left holding an earlier volley.
    if (forward > 0)
        SetForwardShoot(forward);
    else
        projectilesForwardPoints.clear();
    if (spread > 0)
        SetSpreadShoot(spread, direction);
    else
        projectilesSpreadDirections.clear();
    // One sound per volley, however many projectiles follow. The key is the name registered for
    // the weapon type in the enum reflection below.
    AudioManager::Emit("Shot", EnumOf<WeaponType>().NameOf(static_cast<int64_t>(weaponType)), transform()->position());
    // Spawning may grow the pool but never touches these lists.
    for (const Vector3& point : projectilesForwardPoints) SpawnProjectile(point, direction);
    // Spread shots all start at the weapon and differ in direction, the reverse of the forward
    // lines, which share a direction and differ in start point.
    const Vector3 origin = transform()->position();
    for (const Vector3& d : projectilesSpreadDirections) SpawnProjectile(origin, d);
}

Coroutine Weapon::ShootBurst() {
    int count = 0;
    while (true) {
        // Settings are read again on each pass, so a burst level changed in mid-burst takes effect
        // at the next check. Level 2 gives repeats about 0.1 s and 0.2 s after the start; level 0
        // gives none.
        const GameSettings* settings = GameSettings::Instance();
        // Every weapon bursts by the archer's burst level, enemy bows too, on purpose.
        if (!settings || count >= settings->playerParameters.projectileBurstLevel) co_return;
        co_await WaitForSeconds(kBurstDelay);
        // Position, facing and projectile counts are read afresh here, so a repeat follows a
        // wielder who has moved or turned since the first volley.
        ShootProjectile();
        ++count;
    }
}

void Weapon::SetForwardShoot(int lines) {
    projectilesForwardPoints.clear();
    const Vector3 origin = transform()->position();
    const Vector3 right = transform()->right();
    // Half the row's width to the left, which centres it. With 3 lines at spacing 0.5, start is
    // -0.5 and the offsets are -0.5, 0 and 0.5; a single line gets offset 0.
    const float start = (forwardSpacing * static_cast<float>(lines) - forwardSpacing) * -0.5f;
    for (int i = 0; i < lines; ++i)
        projectilesForwardPoints.push_back(origin + right * (forwardSpacing * static_cast<float>(i) + start));
}

void Weapon::SetSpreadShoot(int lines, Vector3 weaponDirection) {
    projectilesSpreadDirections.clear();
    const float total = Mathf::Clamp(static_cast<float>(lines) * kSpreadDegreesPerLine, 0.0f, maxSpreadAngle);
    // Divides by lines, so the caller must pass at least 1, as Volley does. Two lines open 20
    // degrees: the step is 5 and the pairs lie at 5 and 10 degrees to either side. With three
    // lines and maxSpreadAngle 15, the step shrinks to 2.5 and the outermost pair lies at 7.5.
    const float step = total / (2.0f * static_cast<float>(lines));
    for (int i = 1; i <= lines; ++i) {
        const float angle = step * static_cast<float>(i);
        projectilesSpreadDirections.push_back(Quaternion::AngleAxis(angle, Vector3::up()) * weaponDirection);
        projectilesSpreadDirections.push_back(Quaternion::AngleAxis(-angle, Vector3::up()) * weaponDirection);
    }
}

void Weapon::SpawnProjectile(Vector3 spawnPosition, Vector3 spawnDirection) {
    ProjectileManager* pool = ProjectileManager::Instance();
    Projectile* projectile = pool ? pool->GetProjectile() : nullptr;
    // Without a pool or a projectile this shot is dropped, and the rest of the volley goes on.
    if (!projectile) return;
    projectile->transform()->SetPosition(spawnPosition);
    projectile->direction = spawnDirection;
    projectile->transform()->SetForward(spawnDirection);
    // Position, direction and facing must be set before this call, because Init launches from
    // them. The body is hidden afterwards, since the launch shows it.
    projectile->Init(this);
    if (weaponType == WeaponType::Magic)
        if (GameObject* body = projectile->projectileVisual.Get()) body->SetActive(false);
}

void Weapon::Attack(Character* targetCharacter, std::optional<std::span<const std::string>> projectileAttackEffectKeys) {
    if (WeaponData* data = weaponData.Get()) data->Attack(targetCharacter, _character.Get(), projectileAttackEffectKeys);
}

void Weapon::AddAttackEffect(const AssetRef<AttackEffect>& attackEffect) {
    if (WeaponData* data = weaponData.Get()) data->AddAttackEffect(attackEffect, 1);
}

void Weapon::RemoveAttackEffect(const AssetRef<AttackEffect>& attackEffect) {
    if (WeaponData* data = weaponData.Get()) data->RemoveAttackEffect(attackEffect);
}

// Volley sends these names as sound keys, so renaming one also changes which sound is asked for.
FW_REFLECT_ENUM(Weapon::WeaponType) {
    type.Value("None", Weapon::WeaponType::None)
        .Value("Melee", Weapon::WeaponType::Melee)
        .Value("Ranged", Weapon::WeaponType::Ranged)
        .Value("Magic", Weapon::WeaponType::Magic);
}

// The wielder and the two volley lists are not registered: equipping or use sets the first, and
// each volley rebuilds the others.
FW_REFLECT(Weapon) {
    type.Field("attackRadius", &Weapon::attackRadius)
        .Field("weaponType", &Weapon::weaponType)
        .Field("weaponData", &Weapon::weaponData)
        .Field("forwardSpacing", &Weapon::forwardSpacing)
        .Field("spreadAngle", &Weapon::spreadAngle)
        .Field("maxSpreadAngle", &Weapon::maxSpreadAngle)
        .Field("magicType", &Weapon::magicType)
        .Field("shootElapsed", &Weapon::shootElapsed)
        .Field("hitElapsed", &Weapon::hitElapsed);
}
