#include "game/player/GameCamera.h"

#include "engine/scene/Singleton.h"

GameCamera* GameCamera::Instance() { return FindInstance(_Instance); }
