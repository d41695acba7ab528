#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/vfx/VFXType.h"

class AttackEffect;
class Character;
class Collider;
class GameObject;
class Rigidbody;
class WeaponData;

/// A trap on the path. It springs once, on the first character (the player
/// or an enemy) that walks into its trigger volume: its own collider goes
/// off and the kind's Use hits that character with the trap's weapon data
/// (its damage and attack effects, without a source character) and then
/// shrinks the trap away or breaks it into pieces that are blown apart and
/// shrink away later.
class Trap : public Behaviour {
    FW_REFLECTED;

public:
    /// Seconds a piece or a trap takes to shrink away.
    static constexpr float kShrinkTime = 0.2f;
    /// Seconds from breaking until the pieces shrink away.
    static constexpr float kPieceDelay = 2.0f;
    /// Reach of a break: pieces on the "Crashed" layer this near are pushed (world units).
    static constexpr float kExplosionRadius = 10.0f;
    /// Explosion force on each piece at the centre (falls off to 0 at the radius).
    static constexpr float kExplosionForce = 500.0f;
    /// Lowers the centre of the push so that pieces fly up.
    static constexpr float kExplosionUpwards = 2.0f;

    ~Trap() override = default;

    /// The trap object's own body (may be absent); no trap rule uses it.
    Ref<Rigidbody> _rigidbody;
    /// The trap's hit: its damage and attack effects.
    Ref<WeaponData> _weaponData;
    /// The trigger collider; off once sprung.
    Ref<Collider> _collider;
    /// Level of the kind's attack effect.
    int level = 0;
    /// The intact model (breakable kinds).
    Ref<GameObject> mainObject;
    /// The broken model: loose pieces on the "Crashed" layer with bodies (breakable kinds).
    Ref<GameObject> crashObject;

    /// What the kind does when sprung.
    virtual void Use(Character* character) = 0;

    /// Hits character with the trap's weapon data (no source character).
    void Attack(Character* character);
    /// Adds the effect to the trap's weapon data at the trap's level.
    void AddAttackEffect(const AssetRef<AttackEffect>& attackEffect);
    /// Shrinks the whole trap away, starting next frame.
    void SelfRemove();
    /// Blows the pieces on the "Crashed" layer within reach apart and shrinks
    /// them away kPieceDelay seconds later.
    void CrashExplode();
    /// Waits delay seconds, then shrinks crashedPiece to nothing over
    /// kShrinkTime; the piece stays in place at its last size.
    Coroutine RemovePiece(float delay, Ref<GameObject> crashedPiece);

    /// Takes the body, the weapon data and the collider of its own object.
    void Awake() override;
    /// A Character on the "Player" or "Enemy" layer springs the trap.
    void OnTriggerEnter(Collider& other) override;

protected:
    /// Intact model shown, broken one hidden (the breakable kinds, when created).
    void ShowIntact();
    /// The break of the breakable kinds: hit, the effect 1 above the trap,
    /// the broken model instead of the intact one, then CrashExplode.
    void BreakApart(Character* character, VFXType explosion);
};
