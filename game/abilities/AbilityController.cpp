/*
 * Turns a figure's listed ability assets into records and runs the passive timed ones one after
 * another. Init has to come first, because each record is built with the owner it stores. Update
 * then either counts the pause or drives the current record, whose OnFinished event leads back to
 * TimedAbilityFinished; that clears the slot and moves the index on.
 */
#include "game/abilities/AbilityController.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityData.h"
#include "game/characters/Character.h"

void AbilityController::Init(Character* character) {
    _character = character;
    SetAbilities();
}

void AbilityController::SetAbilities() {
    for (const AssetRef<Ability>& ability : _abilities) AddAbility(ability, 1);
}

void AbilityController::AddAbility(const AssetRef<Ability>& ability, int level) {
    if (!ability) {
        Debug::Log("AbilityController>AddAbility: an empty entry in the list of abilities is skipped");
        return;
    }
    const std::string& key = ability->name;
    AbilityData* data = FindAbilityData(key);
    if (data) {
        data->level += 1;
    } else {
        auto made = std::make_unique<AbilityData>(_character.Get());
        data = made.get();
        data->level = level;
        data->ability = ability;
        data->damageType = ability->damageType;
        // Each record sits behind a unique_ptr, so the raw pointers in the passive lists stay
        // valid when this vector grows.
        _abilitiesData.emplace_back(key, std::move(made));
        if (ability->abilityType == AbilityType::Passive) {
            if (ability->timer > 0.0f) {
                _passiveTimedAbilities.push_back(data);
                data->OnFinished.AddListener(this, &AbilityController::TimedAbilityFinished);
            }
            if (ability->chance > 0.0f) _passiveChanceAbilities.push_back(data);
        }
    }
    Debug::LogFormat("AbilityController>AddAbility>abilities[{0}].level = {1}", key, data->level);
}

AbilityData* AbilityController::FindAbilityData(const std::string& name) const {
    for (const auto& entry : _abilitiesData)
        if (entry.first == name) return entry.second.get();
    return nullptr;
}

void AbilityController::Update() {
    const Character* owner = _character.Get();
    // Without a target both the pause and a running slot stand still, since neither clock is
    // advanced.
    if (_passiveTimedAbilities.empty() || !owner || !owner->Target) return;
    if (_currentTimedAbilityData) {
        _currentTimedAbilityData->UpdateTimed();
        return;
    }
    if (_abilityElapsed >= _abilityDelay) {
        _currentTimedAbilityData = _passiveTimedAbilities[static_cast<size_t>(_timedAbilityIndex)];
        _currentTimedAbilityData->Init();
        Debug::LogFormat("Next Ability {0}", _currentTimedAbilityData->ability->name);
        _abilityElapsed = 0.0f;
    }
    // Also runs in the frame that opens a slot; after that the clock rests until the slot ends,
    // because the branch above returns first.
    _abilityElapsed += Time::deltaTime;
}

void AbilityController::TimedAbilityFinished(AbilityData* abilityData) {
    Debug::LogFormat("TimedAbilityFinished {0}", abilityData && abilityData->ability ? abilityData->ability->name : "");
    _currentTimedAbilityData = nullptr;
    _timedAbilityIndex += 1;
    // With three timed abilities the index runs 0, 1, 2 and then 0 again.
    if (_timedAbilityIndex >= static_cast<int>(_passiveTimedAbilities.size())) _timedAbilityIndex = 0;
}

FW_REFLECT(AbilityController) {
    type.Field("_abilityDelay", &AbilityController::_abilityDelay).Field("_abilities", &AbilityController::_abilities);
}
