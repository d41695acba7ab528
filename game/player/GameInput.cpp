#include "game/player/GameInput.h"

#include "engine/data/Reflect.h"

#include "engine/scene/Singleton.h"

GameInput* GameInput::Instance() { return FindInstance(_Instance); }

FW_REFLECT(GameInput) { type.Field("EnableInputs", &GameInput::EnableInputs); }
