/*
 * Decides when an ability starts and takes the report of its end. Both updates lead to Use, which
 * sets the active flag and calls the asset's OnUse; the action later calls OnPostUse, which clears
 * the flag so that an update can start it again.
 */
#include "game/abilities/AbilityData.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/abilities/Ability.h"
#include "game/characters/Character.h"
#include "game/core/AudioManager.h"

AbilityData::AbilityData(Character* source) : _source(source) {}

void AbilityData::Init() {
    _isActive = false;
    _timer = 0.0f;
}

void AbilityData::UpdateTimed() {
    const Character* user = _source.Get();
    if (!user || user->isDead) return;
    const float slot = ability ? ability->timer : 0.0f;
    if (_timer > slot) {
        _timer = 0.0f;
        OnFinished.Invoke(this);
    } else if (!_isActive) {
        Use();
    }
    _timer += Time::deltaTime;
}

void AbilityData::UpdateChanced() {
    const Character* user = _source.Get();
    if (!user || user->isDead || _isActive) return;
    Use();
}

void AbilityData::Use() {
    Character* user = _source.Get();
    // Must precede OnUse: a refusing action calls OnPostUse inside that call, and a flag set
    // afterwards would stay set.
    _isActive = true;
    if (ability && user) AudioManager::Emit("Ability", ability->name, user->transform()->position());
    if (ability && user) ability->OnUse(user->Target.Get(), user, *this, level);
}

void AbilityData::OnPostUse() {
    _isActive = false;
    Character* user = _source.Get();
    if (ability) ability->OnPostUse(user ? user->Target.Get() : nullptr, user, *this, level);
}
