#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/data/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"

class Ability;
class AbilityData;
class Character;
class Collider;
class GameObject;
class Transform;

/// A figure's abilities (in practice a boss's). It turns the listed assets
/// into one record each and, while the figure has a target, runs the timed
/// ones in a fixed rotation: a pause of _abilityDelay seconds, then a slot
/// in which the next ability is used (again each time its action ends),
/// then the next pause. The actions themselves live here too: jump, twirl,
/// dash, meteor, spawn creeps and heal, each a timed sequence that damages
/// player figures in a radius and reports its end once per use.
class AbilityController : public Behaviour {
public:
    // ---- action constants ----
    static constexpr float kWindUp = 0.5f;
    static constexpr float kWindDown = 0.5f;
    static constexpr float kJumpHeight = 8.0f;
    static constexpr int kJumpDamage = 20;
    static constexpr float kJumpRadius = 5.0f;
    static constexpr float kJumpHitEffectHeight = 0.2f;
    /// Degrees per second.
    static constexpr float kTwirlSpin = 1080.0f;
    /// Units per second toward the target while twirling.
    static constexpr float kTwirlChaseSpeed = 5.0f;
    /// Seconds between two twirl hits.
    static constexpr float kTwirlDamageInterval = 0.1f;
    static constexpr float kTwirlRadius = 5.0f;
    /// The dash ends this far beyond the target.
    static constexpr float kDashOvershoot = 2.0f;
    static constexpr int kDashDamage = 20;
    static constexpr float kDashRadius = 3.0f;
    static constexpr float kDashEffectHeight = 1.5f;
    static constexpr float kMeteorCharge = 0.25f;
    static constexpr float kMeteorStartHeight = 20.0f;
    static constexpr float kMeteorImpactHeight = 0.5f;
    static constexpr float kMeteorScale = 3.0f;
    static constexpr float kMeteorWindDown = 0.1f;
    static constexpr int kMeteorDamage = 20;
    static constexpr float kMeteorRadius = 3.0f;
    /// Creeps appear within this distance of the controller, at this scale.
    static constexpr float kCreepSpread = 3.0f;
    static constexpr float kCreepScale = 0.75f;
    static constexpr float kCreepEffectHeight = 1.0f;
    static constexpr float kCreepArrivalEffectHeight = 0.5f;
    static constexpr int kHealAmount = 100;

    /// Seconds of pause before each slot (figure data).
    float _abilityDelay = 5.0f;
    /// The figure's assets, in rotation order (figure data).
    std::vector<AssetRef<Ability>> _abilities;

    /// Stores the owner and registers its abilities; called by the figure
    /// before its first frame.
    void Init(Character* character);
    /// AddAbility(asset, 1) for every listed asset, in order.
    void SetAbilities();
    /// Registers one asset; a second listing of the same asset raises its
    /// record's level instead (level is then ignored).
    void AddAbility(const AssetRef<Ability>& ability, int level);
    /// Ends the current slot and moves the rotation on (wrapping).
    void TimedAbilityFinished(AbilityData* abilityData);

    // ---- actions, started by the assets' OnUse ----
    void Jump(AbilityData& abilityData, const AnimationCurve& jumpCurve, float jumpDuration);
    void Twirl(AbilityData& abilityData, float twirlDuration, int damage);
    /// dashCurve is accepted and not used: the dash moves linearly.
    void Dash(AbilityData& abilityData, const AnimationCurve& dashCurve, float dashDuration);
    void Meteor(AbilityData& abilityData, float meteorDuration);
    void SpawnCreeps(AbilityData& abilityData, GameObject* creepTemplate, float spawnDuration);
    void Heal(AbilityData& abilityData);

    // ---- damage, to every player figure in a radius ----
    void JumpExplosion(Vector3 position, float radius, int damage, Character* source);
    void TwirlDamage(int damage, float radius);
    void DashDamage(int damage, float radius);
    void MeteorExplosion(Vector3 position, float radius, int damage, Character* source);

    // ---- state, for the figure's own use and for tests ----
    Character* character() const { return _character.Get(); }
    /// The record of the asset named name, or null.
    AbilityData* FindAbilityData(const std::string& name) const;
    const std::vector<std::pair<std::string, std::unique_ptr<AbilityData>>>& abilitiesData() const {
        return _abilitiesData;
    }
    const std::vector<AbilityData*>& passiveTimedAbilities() const { return _passiveTimedAbilities; }
    const std::vector<AbilityData*>& passiveChanceAbilities() const { return _passiveChanceAbilities; }
    /// The ability whose slot runs now, or null while pausing.
    AbilityData* currentTimedAbilityData() const { return _currentTimedAbilityData; }
    int timedAbilityIndex() const { return _timedAbilityIndex; }
    float abilityElapsed() const { return _abilityElapsed; }

    void Update() override;
    void OnDisable() override;

private:
    /// The guard of every action but the meteor: no target, a dead one, or
    /// the same action still running.
    bool Refuses(const CoroutineHandle& routine) const;
    /// Damages every player figure within radius of position with one entry.
    void DamagePlayers(Vector3 position, float radius, DamageType type, int damage, Character* source,
                       bool oncePerDash);
    /// Switches the user's own decisions.
    void EnableUserActions(bool enable);
    /// The level object new objects go under (null: the scene root).
    static Transform* LevelRoot();
    /// True while the user can act: present and alive.
    bool UserAlive() const;

    Coroutine JumpSequence(AbilityData* abilityData, AnimationCurve jumpCurve, float jumpDuration);
    Coroutine TwirlSequence(AbilityData* abilityData, float twirlDuration, int damage);
    Coroutine DashSequence(AbilityData* abilityData, float dashDuration);
    Coroutine MeteorSequence(AbilityData* abilityData, float meteorDuration);
    Coroutine SpawnCreepsSequence(AbilityData* abilityData, Ref<GameObject> creepTemplate, float spawnDuration);
    Coroutine HealSequence(AbilityData* abilityData);

    Ref<Character> _character;
    AbilityData* _currentTimedAbilityData = nullptr;
    int _timedAbilityIndex = 0;
    float _abilityElapsed = 0.0f;
    /// One record per asset, by the asset's name, in order of registration.
    std::vector<std::pair<std::string, std::unique_ptr<AbilityData>>> _abilitiesData;
    std::vector<AbilityData*> _passiveTimedAbilities;
    std::vector<AbilityData*> _passiveChanceAbilities;

    CoroutineHandle _jumpRoutine;
    CoroutineHandle _twirlRoutine;
    CoroutineHandle _dashRoutine;
    /// The figures the running dash has hit.
    std::vector<ObjectId> _dashHitCharacters;
    CoroutineHandle _meteorRoutine;
    CoroutineHandle _spawnCreepsRoutine;
    CoroutineHandle _healRoutine;
    /// Meteors falling now (removed when the controller is switched off).
    std::vector<Ref<GameObject>> _meteors;
    /// Kept between damage calls so that a hit allocates nothing lasting.
    std::vector<Collider*> _hits;
};
