/*
 * Keeps a figure's health, level, stats, running effects and attached visuals, and turns hits into
 * health changes, rewards and death. Init comes first: it ties the data to its figure and stores
 * the starting stats as the base from which UpdateFinalStats rebuilds the current ones when
 * modifiers change. A hit enters through Damage, which may give the figure a target, and goes on
 * to DecreaseHealth, which updates the bar, reports the change and, at 0, pays the player and
 * calls OnDeath. Update advances modifiers, effects and visual timers, and LateUpdate moves the
 * visuals.
 */
#include "game/combat/CharacterData.h"

#include "game/ui/CharacterBar.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/BaseElementalEffect.h"
#include "game/core/AudioManager.h"
#include "game/core/HapticManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"

namespace {
// Seconds a pushed body may slide before KnockBackNormalize stops it.
constexpr float kKnockBackSettleTime = 0.1f;
constexpr float kLevelUpHealFraction = 0.2f;
constexpr float kLevelUpEffectDuration = 1.5f;
const Vector3 kLevelUpEffectOffset{0.0f, 0.5f, 0.0f};
constexpr int kMoneyPerKillLevel = 10;

/// Whole value toward minus infinity of value × percent / 100.
float PercentStep(float value, float percent) { return std::floor(value * (percent / 100.0f)); }

// Null counts as not the player, so a hit without a source can be passed in unchecked.
bool IsPlayer(const Character* c) { return c && dynamic_cast<const PlayerCharacter*>(c) != nullptr; }
// The kind a character's sounds go by in the sound bank ("Hurt.Boss").
const char* SoundKind(const Character* c) { return IsPlayer(c) ? "Player" : c && c->isBoss ? "Boss" : "Enemy"; }
}  // namespace

// ---- Stats ----

void CharacterData::Stats::Copy(const Stats& o) { *this = o; }

// Health grows on top of what it holds, while damage is replaced: from 100 health, level 3 gives
// 130 health and 6 damage.
void CharacterData::Stats::UpdateToLevel(int newLevel) {
    health += 10.0f * static_cast<float>(newLevel);
    damage = Mathf::MultiplySaturated(2, newLevel);
}

// Each modifier works on the values left by the one before, so order matters: health 100 with +50
// absolute and then 10 percent ends at 165, the other way round at 160.
void CharacterData::Stats::Modify(const StatModifier& m) {
    const Stats& s = m.stats;
    if (m.ModifierMode == StatModifier::Mode::Absolute) {
        health += s.health;
        damage += s.damage;
        attackSpeed += s.attackSpeed;
        moveSpeed += s.moveSpeed;
    } else {
        // The step is rounded down, which favours losses: health 10 gains nothing at 5 percent but
        // loses 1 at -5 percent.
        health += PercentStep(health, s.health);
        damage += static_cast<int>(std::floor(static_cast<float>(s.damage) / 100.0f * static_cast<float>(damage)));
        attackSpeed += PercentStep(attackSpeed, s.attackSpeed);
        moveSpeed += PercentStep(moveSpeed, s.moveSpeed);
    }
    disabled = m.disabled;
}

// ---- CharacterData ----

CharacterData::CharacterData() { _vfxDictionary.reserve(static_cast<size_t>(kVFXTypeCount)); }
// Defined after the include of BaseElementalEffect, whose full type the list's unique_ptrs need to
// delete their effects.
CharacterData::~CharacterData() = default;

float CharacterData::HealthFraction() const { return stats.health != 0.0f ? _health / stats.health : 0.0f; }

VFXManager::InstancePtr CharacterData::AttachedVFXOf(VFXType type) const {
    for (const AttachedVFX& a : _vfxDictionary)
        if (a.type == type) return a.vfx;
    return nullptr;
}

// The order counts: the bar is connected before OnLevelSet fires, so it receives the first level,
// and the maximum is raised to at least 1 before it is copied into the base and the health, so the
// figure starts alive.
void CharacterData::Init(Character* owner) {
    _character = owner;
    ConnectBar();
    if (stats.health < 1.0f) {
        Debug::Log(Format("CharacterData ({0}): maximum health {1} is below 1; using 1", name(), stats.health));
        stats.health = 1.0f;
    }
    _baseStats.Copy(stats);
    _health = stats.health;
    OnLevelSet.Invoke(level);
}

void CharacterData::ConnectBar() {
    GameObject* object = _characterBar.Get();
    CharacterBar* bar = object ? object->GetComponent<CharacterBar>() : nullptr;
    // Connecting the same bar twice would run its listeners twice per event and raise the level
    // twice per OnLevelIncrease, so the connected bar is remembered.
    if (!bar || _barConnected.Get() == bar) return;
    _barConnected = bar;
    OnLevelSet.AddListener(bar, &CharacterBar::SetLevel);
    OnHealthChanged.AddListener(bar, &CharacterBar::UpdateHealth);
    OnExperienceChanged.AddListener(bar, &CharacterBar::UpdateLevel);
    // Closes the circle: experience goes out to the bar, and the bar answers with IncreaseLevel.
    bar->OnLevelIncrease.AddListener(this, &CharacterData::IncreaseLevel);
}

void CharacterData::ShowHealth() { OnHealthChanged.Invoke(HealthFraction()); }

// Starts from the base each time, so removing a modifier needs no undoing. The lasting modifiers
// are applied first, the timed ones on top of their result.
void CharacterData::UpdateFinalStats() {
    // Read before the stats are reset, so that health can keep its share when a modifier touches
    // the maximum: 40 of 80 becomes 50 of 100.
    const int previousMaximum = static_cast<int>(stats.health);
    stats.Copy(_baseStats);
    bool healthChanged = false;
    for (const StatModifier& m : _modifierStack) {
        healthChanged |= m.stats.health != 0.0f;
        stats.Modify(m);
    }
    for (const TimedStatModifier& t : _timedModifierStack) {
        healthChanged |= t.modifier.stats.health != 0.0f;
        stats.Modify(t.modifier);
    }
    // The figure is told the resulting flag on every rebuild, so the rebuild after a modifier has
    // expired also passes on the flag that holds without it.
    if (Character* c = _character.Get()) c->OnCharacterDisabled(stats.disabled);
    // A maximum below 1 cannot carry a health fraction; the health is left.
    if (healthChanged && previousMaximum > 0)
        _health = std::nearbyint(_health / static_cast<float>(previousMaximum) * stats.health);
}

// A figure without a target takes the player who struck it and calls GetEnemyAgroFor before any
// health is lost, so this happens even when the blow kills. An immune figure that still has health
// reacts too; its damage is refused in DecreaseHealth.
void CharacterData::Damage(const AttackData& attackData) {
    if (Immunity && _health <= 0.0f) return;
    Character* self = _character.Get();
    Character* source = attackData.Source();
    if (self && !self->Target && IsPlayer(source)) {
        self->Target = source;
        self->GetEnemyAgroFor(source);
    }
    // DecreaseHealth takes a signed change, so a hit of 7 arrives there as -7.
    DecreaseHealth(-attackData.GetFullDamage(), attackData);
}

void CharacterData::DecreaseHealth(int amount, const AttackData& attackData) {
    if (Immunity && amount < 0) return;
    // A figure already at 0 takes nothing more; without this, a further hit would pay the rewards
    // and call OnDeath again.
    if (_health <= 0.0f) return;
    const float newHealth = Mathf::Clamp(_health + static_cast<float>(amount), 0.0f, stats.health);
    // Listeners run while _health still holds the old value; the new one is written after them.
    OnDamageTaken.Invoke();
    _health = newHealth;
    ShowHealth();
    if (amount != 0) {
        HealthChange change;
        change.data = this;
        // The amount is reported before clamping: a hit of 30 on a figure with 10 health left
        // reports -30.
        change.amount = amount;
        change.critical = attackData.critical;
        change.element = attackData.StrongestType();
        OnAnyHealthChange.Invoke(change);
    }
    // a blow is heard, the ticks of a burn or a poisoning are not (their effect sounded when it landed)
    if (_health <= 0.0f || attackData.GetDamage(DamageType::Physical) > 0)
        AudioManager::Emit(_health > 0.0f ? "Hurt" : "Death", SoundKind(_character.Get()), transform()->position());
    if (_health > 0.0f) return;

    // Rewards follow the victim's level and need the player as source: a level 3 figure gives 3
    // experience and 30 money, while a death by a trap or another figure gives neither.
    Character* source = attackData.Source();
    if (IsPlayer(source)) {
        if (CharacterData* sourceData = source->characterData()) sourceData->ChangeLevelExp(level);
        if (PlayerManager* pm = PlayerManager::Instance()) pm->AddMoney(Mathf::MultiplySaturated(level, kMoneyPerKillLevel));
        AudioManager::Emit("CoinBurst", transform()->position());
    }
    if (GameObject* bar = _characterBar.Get()) bar->SetActive(false);
    RemoveVFX();
    if (Character* self = _character.Get()) self->OnDeath(attackData);
}

// A trigger collider meets no resistance, so it is made solid for the length of the push and
// turned back into a trigger by KnockBackNormalize.
void CharacterData::KnockBack(Vector3 pushDirection, float force) {
    Character* self = _character.Get();
    if (!self) return;
    if (Collider* col = self->collider()) col->isTrigger = false;
    if (Animator* anim = self->animator()) anim->SetTrigger("Hit");
    Debug::Log("KnockBack");
    if (Rigidbody* body = self->rigidbody()) body->AddForce(pushDirection * force, ForceMode::Impulse);
    // A second push within the settle time starts the wait afresh; otherwise the first coroutine
    // would halt the body in the middle of the new push.
    if (_knockBackSettle) StopCoroutine(_knockBackSettle);
    _knockBackSettle = StartCoroutine(KnockBackNormalize());
}

Coroutine CharacterData::KnockBackNormalize() {
    co_await WaitForSeconds(kKnockBackSettleTime);
    // Cleared on waking, so that the next KnockBack does not try to stop a coroutine that has done
    // its waiting. The figure is looked up after the wait, not carried across it.
    _knockBackSettle = {};
    Character* self = _character.Get();
    if (!self) co_return;
    if (Rigidbody* body = self->rigidbody()) body->velocity = Vector3::zero();
    if (Collider* col = self->collider()) col->isTrigger = true;
}

// Raises the maximum and keeps the health's share of it: 50 of 100 with an amount of 20 becomes 60
// of 120. Negative amounts are ignored.
void CharacterData::IncreaseHealth(int amount) {
    if (amount < 0) return;
    const float oldMaximum = stats.health;
    stats.health += static_cast<float>(amount);
    if (oldMaximum != 0.0f) _health = _health / oldMaximum * stats.health;
    ShowHealth();
}

void CharacterData::RecoverHealth(int amount) {
    if (amount < 0) return;
    const float before = _health;
    _health = Mathf::Clamp(_health + static_cast<float>(amount), 0.0f, stats.health);
    ShowHealth();
    ReportHeal(before);
}

// percentAmount is a fraction of the maximum, not a number out of 100: 0.2 with a maximum of 150
// heals 30.
void CharacterData::RecoverHealthPercentage(float percentAmount) {
    if (percentAmount < 0.0f) return;
    const float before = _health;
    _health = Mathf::Clamp(_health + stats.health * percentAmount, 0.0f, stats.health);
    ShowHealth();
    ReportHeal(before);
}

// Compares with the health held before healing, so only the real gain is reported: 30 healed at 90
// of 100 reports 10, and a figure at its maximum reports nothing.
void CharacterData::ReportHeal(float before) {
    const int healed = Mathf::RoundToInt(_health - before);
    if (healed <= 0) return;
    HealthChange change;
    change.data = this;
    change.amount = healed;
    OnAnyHealthChange.Invoke(change);
}

// The quiet way to change health: it raises no health event, sound or reward itself. At 0 it sets
// the Dead state, unless the figure is already in it, where DecreaseHealth would call OnDeath.
void CharacterData::ChangeHealth(int amount) {
    if (amount < 0 && Immunity) return;
    _health = Mathf::Clamp(_health + static_cast<float>(amount), 0.0f, stats.health);
    if (_health > 0.0f) return;
    if (Character* self = _character.Get(); self && self->state != CharacterState::Dead)
        self->SetState(CharacterState::Dead, false, false);
    RemoveVFX();
}

// The level goes up first, so that the healed fifth is measured on the new maximum.
void CharacterData::IncreaseLevel() {
    ChangeLevel(1);
    RecoverHealthPercentage(kLevelUpHealFraction);
}

// The bar receives experience divided by level: 2 points at level 4 send 0.5. Level 0 sends 1,
// which avoids the division by zero.
void CharacterData::ChangeLevelExp(int targetLevel) {
    experience += static_cast<float>(targetLevel);
    OnExperienceChanged.Invoke(level != 0 ? experience / static_cast<float>(level) : 1.0f);
}

void CharacterData::ChangeLevel(int amount) {
    level = Mathf::AddSaturated(level, amount);
    // Surplus experience is dropped, not carried into the new level.
    experience = 0.0f;
    OnLevelSet.Invoke(level);
    // Health keeps its share as the maximum grows: 50 of 100 on reaching level 5 becomes 75 of
    // 150.
    const float oldMaximum = stats.health;
    stats.UpdateToLevel(level);
    if (oldMaximum != 0.0f) _health = _health / oldMaximum * stats.health;
    ShowHealth();
    AddVFX(VFXType::Buff_LevelUp, kLevelUpEffectOffset, kLevelUpEffectDuration);
    if (Character* self = _character.Get()) self->PlayAnimation("level_up");
    HapticManager::HapticMedium();
    AudioManager::Emit("LevelUp", IsPlayer(_character.Get()) ? "Player" : "Enemy", transform()->position());
}

// Sets the level outright, where ChangeLevel adds to it, and fills the health to the new maximum.
// The effect is played at the figure's position without being attached, so FollowVFX does not move
// it.
void CharacterData::UpdateStartLevel(int amount, bool ignoreAnimation) {
    level = amount;
    experience = 0.0f;
    OnLevelSet.Invoke(amount);
    stats.UpdateToLevel(level);
    _health = stats.health;
    ShowHealth();
    if (ignoreAnimation) return;
    Character* self = _character.Get();
    const Vector3 feet = self ? self->transform()->position() : transform()->position();
    VFXManager::PlayVFX(VFXType::Buff_LevelUp, feet + kLevelUpEffectOffset);
    AudioManager::Emit("LevelUp", IsPlayer(self) ? "Player" : "Enemy", feet);
    if (self) self->PlayAnimation("level_up");
}

// There is one entry per id: a repeated id replaces the modifier and its duration instead of
// stacking a second one.
void CharacterData::AddTimedModifier(const StatModifier& modifier, float duration, const std::string& id) {
    TimedStatModifier* entry = nullptr;
    for (TimedStatModifier& t : _timedModifierStack)
        if (t.id == id) {
            entry = &t;
            break;
        }
    if (!entry) {
        _timedModifierStack.emplace_back();
        entry = &_timedModifierStack.back();
        entry->id = id;
    }
    entry->duration = duration;
    entry->modifier = modifier;
    entry->Reset();
    UpdateFinalStats();
}

void CharacterData::RemoveModifier(const StatModifier& modifier) {
    // Matches by address or by value, so a caller may pass the stored entry or an equal copy. Just
    // the first match goes.
    for (size_t i = 0; i < _modifierStack.size(); ++i)
        if (&_modifierStack[i] == &modifier || _modifierStack[i] == modifier) {
            _modifierStack.erase(_modifierStack.begin() + static_cast<long>(i));
            // modifier may refer into the list that was just shifted, so the loop ends without
            // reading it again.
            break;
        }
    UpdateFinalStats();
}

void CharacterData::ClearModifiers() {
    _modifierStack.clear();
    _timedModifierStack.clear();
    _elementalEffects.clear();
}

void CharacterData::AddElementalEffect(std::unique_ptr<BaseElementalEffect> effect, Character* source) {
    if (!effect) return;
    // Gives the effect its figures and its full time before it joins the list that Tick advances.
    effect->Applied(_character.Get(), source);
    // The reference stays valid once the unique_ptr has moved into the list, and is still needed
    // to compare the remaining entries.
    const BaseElementalEffect& added = *effect;
    bool placed = false;
    for (size_t i = 0; i < _elementalEffects.size();) {
        if (_elementalEffects[i].get() == &added || !added.Equals(*_elementalEffects[i])) {
            ++i;
            continue;
        }
        _elementalEffects[i]->Removed();
        if (!placed) {
            _elementalEffects[i] = std::move(effect);
            placed = true;
            ++i;
        } else {
            // The new effect sits in one place only; further equal entries go.
            _elementalEffects.erase(_elementalEffects.begin() + static_cast<long>(i));
        }
    }
    if (!placed) _elementalEffects.push_back(std::move(effect));
}

// Stats are rebuilt once, however many modifiers ran out in this frame, and before the effects
// run, so these meet the current values.
void CharacterData::Tick() {
    bool removed = false;
    for (size_t i = 0; i < _timedModifierStack.size();) {
        TimedStatModifier& t = _timedModifierStack[i];
        // An entry whose timer is already at 0 or below is not counted down and stays until it is
        // replaced or cleared.
        if (t.timer > 0.0f) {
            t.timer -= Time::deltaTime;
            if (t.timer <= 0.0f) {
                _timedModifierStack.erase(_timedModifierStack.begin() + static_cast<long>(i));
                removed = true;
                continue;
            }
        }
        ++i;
    }
    if (removed) UpdateFinalStats();

    for (size_t i = 0; i < _elementalEffects.size();) {
        // A tick may kill the figure, whose listeners may add effects: hold
        // the effect by its place, not by a reference into the list.
        BaseElementalEffect* effect = _elementalEffects[i].get();
        effect->Update(*this);
        // Update may have changed the list, so the slot must still exist and hold the same address
        // before the effect is asked whether it is done.
        if (i < _elementalEffects.size() && _elementalEffects[i].get() == effect && effect->Done()) {
            effect->Removed();
            _elementalEffects.erase(_elementalEffects.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

// Keeps one visual per type; asking again just sets its timer anew. position is an offset in the
// figure's own axes, and a dead figure gets no visual.
void CharacterData::AddVFX(VFXType type, Vector3 position, float duration) {
    Character* self = _character.Get();
    if (self && self->isDead) return;
    for (AttachedVFX& a : _vfxDictionary)
        if (a.type == type) {
            if (a.vfx) a.vfx->Timer = duration;
            return;
        }
    VFXManager::InstancePtr vfx = VFXManager::GetVFX(type);
    if (!vfx) return;
    vfx->Timer = duration;
    _vfxDictionary.push_back({type, vfx, position});
    // Puts the new visual in place at once instead of leaving it until the next LateUpdate.
    FollowVFX();
}

void CharacterData::UpdateVFX() {
    for (size_t i = 0; i < _vfxDictionary.size(); ++i) {
        VFXManager::InstancePtr& vfx = _vfxDictionary[i].vfx;
        // A visual given a duration of 0 or less is not timed here and stays attached until
        // RemoveVFX or a new duration.
        if (!vfx || vfx->Timer <= 0.0f) continue;
        vfx->Timer -= Time::deltaTime;
        if (vfx->Timer <= 0.0f) {
            // Deactivated before the erase, because vfx refers into the entry that is about to go.
            VFXManager::DeactivateVFX(vfx);
            _vfxDictionary.erase(_vfxDictionary.begin() + static_cast<long>(i));
            return;
        }
    }
}

void CharacterData::FollowVFX() {
    const Character* self = _character.Get();
    const Transform* figure = self ? self->transform() : transform();
    const Vector3 origin = figure->position();
    // Offsets turn with the figure, so a visual set to one side stays on that side whichever way
    // the figure faces.
    const Quaternion turn = figure->rotation();
    for (const AttachedVFX& a : _vfxDictionary)
        if (a.vfx)
            if (GameObject* go = a.vfx->Effect.Get())
                go->transform()->SetPositionAndRotation(origin + turn * a.position, turn);
}

void CharacterData::RemoveVFX() {
    for (AttachedVFX& a : _vfxDictionary) VFXManager::DeactivateVFX(a.vfx);
    _vfxDictionary.clear();
}

void CharacterData::Update() {
    Tick();
    UpdateVFX();
}

// Runs after the frame's Update calls, so the visuals land where the figure ended up and do not
// trail a frame behind.
void CharacterData::LateUpdate() { FollowVFX(); }

// The copies are not children of the figure, so they would stay behind,
// frozen, when the figure is switched off or goes.
void CharacterData::OnDisable() { RemoveVFX(); }

// Does nothing when OnDisable has already emptied the list.
void CharacterData::OnDestroy() { RemoveVFX(); }

FW_REFLECT(CharacterData::Stats) {
    using S = CharacterData::Stats;
    type.Field("health", &S::health)
        .Field("damage", &S::damage)
        .Field("attackSpeed", &S::attackSpeed)
        .Field("moveSpeed", &S::moveSpeed)
        .Field("disabled", &S::disabled);
}

FW_REFLECT_ENUM(CharacterData::StatModifier::Mode) {
    type.Value("Percentage", CharacterData::StatModifier::Mode::Percentage)
        .Value("Absolute", CharacterData::StatModifier::Mode::Absolute);
}

FW_REFLECT(CharacterData::StatModifier) {
    using M = CharacterData::StatModifier;
    type.Field("disabled", &M::disabled).Field("ModifierMode", &M::ModifierMode).Field("stats", &M::stats);
}

// Within sets bounds on members of stats, the field named before it. A health of 0.5 lies inside
// its bound, yet Init still lifts it to 1.
FW_REFLECT(CharacterData) {
    type.Field("Immunity", &CharacterData::Immunity)
        .Field("_characterBar", &CharacterData::_characterBar)
        .Field("level", &CharacterData::level, FieldRange::AtLeast(1))
        .Field("experience", &CharacterData::experience, FieldRange::AtLeast(0))
        .Field("_modifierStack", &CharacterData::_modifierStack)
        .Field("stats", &CharacterData::stats)
        .Within("health", FieldRange::Above(0))
        .Within("damage", FieldRange::AtLeast(0))
        .Within("attackSpeed", FieldRange::AtLeast(0))
        .Within("moveSpeed", FieldRange::AtLeast(0))
        .Method("IncreaseLevel", &CharacterData::IncreaseLevel);
}
