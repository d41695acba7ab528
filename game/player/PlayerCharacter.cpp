#include "game/player/PlayerCharacter.h"

#include "engine/data/Reflect.h"

FW_REFLECT(PlayerCharacter) {
    type.Base<Character>()
        .Field("AttackEnabled", &PlayerCharacter::AttackEnabled)
        .Field("MoveEnabled", &PlayerCharacter::MoveEnabled);
}
