/*
 * Keeps the clock of a timed effect: Applied loads the full duration and Update drains it until
 * Done turns true.
 */
#include "game/combat/BaseElementalEffect.h"

#include "engine/core/Time.h"
#include "game/characters/Character.h"

void BaseElementalEffect::Applied(Character* target, Character* source) {
    _target = target;
    _source = source;
    _timer = _duration;
}

void BaseElementalEffect::Update(CharacterData&) { _timer -= Time::deltaTime; }
