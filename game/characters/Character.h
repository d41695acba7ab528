#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterState.h"

class AbilityController;
class Animator;
class AttackData;
class CharacterData;
class Collider;
class GameObject;
class RagdollBody;
class Rigidbody;
class Texture2D;
class WeaponController;

/// Every fighting figure (the archer, enemies, the boss, summoned creeps):
/// ties together its stats (CharacterData), main body and collider, animator,
/// ragdoll and optional weapon and ability holders; keeps its state, target
/// and death flag, and runs the death (ragdoll impulse, death listeners,
/// removal 2.5 s later).
class Character : public Behaviour {
public:
    /// Ragdoll impulse per unit of the attack's direction at death (N s).
    static constexpr float kDeathImpulse = 15.0f;
    /// Seconds between death and the start of the removal (the ragdoll settles meanwhile).
    static constexpr float kRemoveDelay = 2.0f;
    /// Seconds of the removal phase (the body sinks), then the object is deactivated.
    static constexpr float kRemoveDuration = 0.5f;
    /// Reach of GetEnemyAgroFor (world units).
    static constexpr float kAgroRadius = 10.0f;
    /// How far the body sinks during the removal phase at a curve value of 1 (world units).
    static constexpr float kSinkDepth = 1.0f;

    // ---- set in the editor (template data) ----
    Ref<CharacterData> _characterData;
    Ref<Rigidbody> _rigidbody;
    /// Sits on this object.
    Ref<Collider> _collider;
    Ref<Animator> _animator;
    // Names of the animator parameters.
    std::string idle_trigger = "Idle";
    std::string run_trigger = "Run";
    /// Carried by the controllers; not set by this class.
    std::string attack_trigger = "Attack";
    std::string attack_bool = "IsAttacking";
    /// Carried by the controllers; not set by this class.
    std::string attack_speed_float = "AttackSpeed";
    std::string hit_trigger = "Hit";
    std::string move_weight = "MoveWeight";
    Ref<RagdollBody> _ragdollBody;
    /// Optional.
    Ref<WeaponController> weaponController;
    /// Optional.
    Ref<AbilityController> abilityController;

    CharacterState state = CharacterState::Idle;
    /// True from death on; never cleared.
    bool isDead = false;
    /// The level's boss (template data).
    bool isBoss = false;
    /// Death listeners, called in the order they subscribed.
    Event<> OnDeathAction;
    /// Template of the pickup icon shown over the figure (optional).
    Ref<GameObject> _usedItemObjectTemplate;
    /// The character this one fights (empty: none).
    Ref<Character> Target;

    // ---- accessors ----
    CharacterData* characterData() const;
    Rigidbody* rigidbody() const;
    Collider* collider() const;
    Animator* animator() const;
    RagdollBody* ragdollBody() const;
    /// True while the current stats carry the disabled flag (stunned).
    bool isDisabled() const;

    // ---- virtual operations ----
    /// Called by CharacterData after every recomputation of the current stats.
    virtual void OnCharacterDisabled(bool disabled) {}
    /// Switches the figure's own decisions on or off.
    virtual void EnableActions(bool enable) {}

    // ---- operations ----
    /// Changes the state and sets its animator parameters: Idle sets the idle
    /// trigger, move weight 0 and the attack bool false; Run the run trigger
    /// (unless ignoreAnimation); Attack move weight 0; AttackMove the attack
    /// bool true; Dead sets isDead. Nothing happens when the state is already
    /// newState, unless forceSet.
    void SetState(CharacterState newState, bool ignoreAnimation = false, bool forceSet = false);
    /// Sets the move-weight float (0 standing, 1 full run).
    void SetMoveWeight(float value);
    /// Switches at once to the animator state of that name on the first layer that has it.
    void PlayAnimation(const std::string& animationName);
    /// The death, from the attack that caused it (its direction, a unit vector
    /// from the attacker or zero, throws the ragdoll). Called by CharacterData
    /// when health reaches 0.
    void OnDeath(const AttackData& attackData);
    /// The death with the attack's direction: state Dead, animator off, ragdoll
    /// on with kDeathImpulse × direction on every limb, target cleared, death
    /// listeners, then RemoveAfterDeath.
    void Die(Vector3 attackDirection);
    /// Shows the pickup icon object over the figure (logs "SpawnUsedItem = <sprite>").
    void SpawnUsedItem(const std::shared_ptr<Texture2D>& powerUpSprite);
    /// Every figure on the "Enemy" layer within kAgroRadius of this one takes
    /// target as its Target (dead ones and this one included).
    void GetEnemyAgroFor(Character* target);

    void Awake() override;
    void Start() override;

protected:
    /// The removal after death: kRemoveDelay s, ragdoll off, kRemoveDuration s
    /// of sinking by the death-removal curve, then the object is deactivated.
    Coroutine RemoveAfterDeath();
};
