#include "game/player/GameInput.h"

#include "engine/scene/Singleton.h"

GameInput* GameInput::Instance() { return FindInstance(_Instance); }
