#pragma once
#include "engine/core/Event.h"
#include "engine/data/DataAsset.h"
#include "engine/scene/Ref.h"
#include "game/combat/DamageType.h"

class Ability;
class Character;

/// One figure's record of one ability asset: its level (one per listing of
/// the asset), and the state of its current time slot. Owned by the
/// figure's AbilityController.
class AbilityData {
public:
    explicit AbilityData(Character* source);
    AbilityData(const AbilityData&) = delete;
    AbilityData& operator=(const AbilityData&) = delete;

    /// 1 when registered, plus 1 for every further listing of the asset.
    int level = 1;
    AssetRef<::Ability> ability;
    DamageType damageType = DamageType::Physical;
    /// Raised when the slot is over.
    Event<AbilityData*> OnFinished;

    /// The figure that owns and uses the ability.
    Character* source() const { return _source.Get(); }
    /// Seconds spent in the current slot.
    float timer() const { return _timer; }
    /// Started and its action has not yet reported its end.
    bool isActive() const { return _isActive; }

    /// A fresh slot: not active, no time spent.
    void Init();
    /// One frame of a running slot: frozen while the user is dead; ends the
    /// slot once its time is over the asset's timer; otherwise uses the
    /// ability whenever it is not active (again after each end).
    void UpdateTimed();
    /// Uses the ability once unless it is active or the user is dead.
    void UpdateChanced();
    /// The action has ended: no longer active, and the asset hears of it.
    void OnPostUse();

private:
    /// Marks the ability active, then starts it (an action that refuses to
    /// start reports its end at once, so it is tried again later).
    void Use();

    Ref<Character> _source;
    float _timer = 0.0f;
    bool _isActive = false;
};
