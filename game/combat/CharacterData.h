#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"
#include "game/vfx/VFXManager.h"
#include "game/vfx/VFXType.h"

class AttackData;
class BaseElementalEffect;
class CharacterBar;
class Character;
class GameObject;

/// Everything numeric about a figure: base and current stats, health,
/// level and experience, timed modifiers (slow, stun), damage over time and
/// the effects attached to it for a while. All damage ends in Damage and
/// all deaths start there; kills by the player pay experience and money.
///
/// The bar over the figure is reached through three events (level shown,
/// health fraction, experience fraction) and its object, which is hidden at
/// death; the bar calls IncreaseLevel back when its level fill is full.
class CharacterData : public Behaviour {
    FW_REFLECTED;

public:
    /// One change of a figure's health as the player is shown it (damage
    /// numbers, the hit flash). Valid for the length of the call.
    struct HealthChange {
        CharacterData* data = nullptr;
        /// Health points: negative for damage (the whole hit, also beyond
        /// the health left), positive for healing.
        int amount = 0;
        /// The hit was a critical one.
        bool critical = false;
        /// The slot that carried most of the damage (Physical when none did).
        DamageType element = DamageType::Physical;
    };
    /// Raised after every applied damage and every heal of any figure.
    static inline Event<const HealthChange&> OnAnyHealthChange;

public:
    struct StatModifier;

    /// A figure's stats (one record for the whole game).
    struct Stats {
        /// Maximum health.
        float health = 0.0f;
        /// The figure's own damage, added to its weapon's on every weapon attack.
        int damage = 0;
        /// Carried and modified; no rule reads it.
        float attackSpeed = 0.0f;
        /// Speed of an enemy following its target (units/s).
        float moveSpeed = 0.0f;
        /// Stunned: the figure cannot act.
        bool disabled = false;

        void Copy(const Stats& other);
        /// health grows by 10 × level; damage becomes 2 × level.
        void UpdateToLevel(int level);
        /// Applies one modifier. Percentages add the floor (toward minus
        /// infinity) of value × percent / 100 to every field, floats too;
        /// disabled always takes the modifier's flag.
        void Modify(const StatModifier& modifier);
        bool operator==(const Stats& o) const = default;
    };

    /// A change of stats: absolute amounts or percentages.
    struct StatModifier {
        enum class Mode : int { Percentage = 0, Absolute = 1 };
        /// Value given to the figure's disabled flag.
        bool disabled = false;
        Mode ModifierMode = Mode::Absolute;
        Stats stats;
        bool operator==(const StatModifier& o) const = default;
    };

    /// A modifier applied while its timer runs; one per id on a figure.
    struct TimedStatModifier {
        /// "Stun", "DecreaseMoveSpeed": a second one with the same id replaces the first.
        std::string id;
        StatModifier modifier;
        /// Icon name; no rule reads it.
        std::string EffectSprite;
        /// Full time (s).
        float duration = 0.0f;
        /// Time left (s).
        float timer = 0.0f;

        void Reset() { timer = duration; }
    };

    /// One effect attached to the figure for a time.
    struct AttachedVFX {
        VFXType type = VFXType::Debuff_Fire;
        VFXManager::InstancePtr vfx;
        /// Offset from the figure in its own frame.
        Vector3 position;
    };

    CharacterData();
    ~CharacterData() override;

    /// Declared for death listeners; never raised here (Character has its own).
    Event<> OnDeath;
    /// Raised on every applied health decrease, before the health changes.
    Event<> OnDamageTaken;
    /// Declared; never raised.
    Event<> OnStatsUpgrade;

    // ---- the bar over the figure ----
    /// The level to show (the level fill starts empty).
    Event<int> OnLevelSet;
    /// Health as a fraction of the maximum, after every change the bar shows.
    Event<float> OnHealthChanged;
    /// Experience as a fraction of the level; at 1 the bar calls IncreaseLevel.
    Event<float> OnExperienceChanged;

    /// While set, no negative health change is applied (scene data).
    bool Immunity = false;
    /// The bar's object: hidden at death. May be empty.
    Ref<GameObject> _characterBar;
    int level = 1;
    /// Experience gathered at the current level.
    float experience = 0.0f;
    /// The current stats; hold the authored values until Init.
    Stats stats;

    Character* character() const { return _character.Get(); }
    const Stats& baseStats() const { return _baseStats; }
    /// Current health, 0 .. stats.health.
    float health() const { return _health; }
    /// health / stats.health.
    float HealthFraction() const;
    const std::vector<TimedStatModifier>& timedModifiers() const { return _timedModifierStack; }
    const std::vector<std::unique_ptr<BaseElementalEffect>>& elementalEffects() const { return _elementalEffects; }
    const std::vector<AttachedVFX>& attachedVFX() const { return _vfxDictionary; }
    /// The effect of that kind attached now, or null.
    VFXManager::InstancePtr AttachedVFXOf(VFXType type) const;

    /// Called by the figure when it is created: the authored stats become
    /// the base, health is full and the bar shows the level.
    void Init(Character* character);

    /// The only entry for damage: the sum of all damage slots, with the
    /// player's rally, rewards and death.
    void Damage(const AttackData& attackData);
    /// Pushes the figure (an impulse of pushDirection × force) and lets it
    /// settle 0.1 s after the last push.
    void KnockBack(Vector3 pushDirection, float force);
    /// Raises the maximum, keeping the health fraction. Negative: ignored.
    void IncreaseHealth(int amount);
    /// Heals up to the maximum. Negative: ignored. Does not revive.
    void RecoverHealth(int amount);
    /// Heals by a fraction of the maximum (0.2 = 20 %). Negative: ignored.
    void RecoverHealthPercentage(float percentAmount);
    /// Changes health without rewards or death listeners.
    void ChangeHealth(int amount);
    /// One level up and 20 % of the maximum healed (the bar's full level fill).
    void IncreaseLevel();
    /// A kill of a figure of targetLevel: experience += targetLevel.
    void ChangeLevelExp(int targetLevel);
    /// Adds amount levels (0 still grows health and plays the level-up).
    void ChangeLevel(int amount);
    /// Sets the level to amount with full health (the player's bought start level).
    void UpdateStartLevel(int amount, bool ignoreAnimation);
    /// Adds or restarts the timed modifier with that id.
    void AddTimedModifier(const StatModifier& modifier, float duration, const std::string& id);
    /// Removes the first equal permanent modifier and recomputes the stats.
    void RemoveModifier(const StatModifier& modifier);
    /// Starts effect on this figure, replacing every equal running effect.
    void AddElementalEffect(std::unique_ptr<BaseElementalEffect> effect, Character* source);
    /// Attaches an effect of type for duration seconds at a local offset;
    /// one of each kind at a time (a second call only sets its time). The
    /// copy stays a scene root that follows the figure each frame, so it
    /// never goes with the figure; switching the figure off or destroying
    /// it ends its effects.
    void AddVFX(VFXType type, Vector3 position, float duration);

    /// Counts down timed modifiers and elemental effects (each frame).
    void Tick();
    /// Counts down attached effects; ends at most one per frame.
    void UpdateVFX();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateFinalStats();
    void DecreaseHealth(int amount, const AttackData& attackData);
    void ClearModifiers();
    void RemoveVFX();
    void ShowHealth();
    /// Raises OnAnyHealthChange for what a heal added to the health before it.
    void ReportHeal(float before);
    /// Points the character bar's fills at this figure's events.
    void ConnectBar();
    /// The bar whose fills follow this figure's events (listened to once).
    Ref<CharacterBar> _barConnected;
    /// Keeps the attached effects on the figure.
    void FollowVFX();
    Coroutine KnockBackNormalize();

    Ref<Character> _character;
    std::vector<StatModifier> _modifierStack;
    std::vector<TimedStatModifier> _timedModifierStack;
    std::vector<std::unique_ptr<BaseElementalEffect>> _elementalEffects;
    Stats _baseStats;
    float _health = 0.0f;
    std::vector<AttachedVFX> _vfxDictionary;
    CoroutineHandle _knockBackSettle;
};
