#include "game/level/FinishLine.h"

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerCharacter.h"

void FinishLine::OnTriggerEnter(Collider& other) {
    if (_fired) return;
    // The figure's collider may sit on one of its children.
    if (!other.gameObject()->GetComponentInParent<PlayerCharacter>()) return;
    _fired = true;
    onPlayerEnter.Invoke();
}

FW_REFLECT(FinishLine) { type.Field("onPlayerEnter", &FinishLine::onPlayerEnter); }
