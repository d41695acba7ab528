/*
 * Looks the instance up through FindInstance with the static _Instance reference, and registers
 * CurrentLevel for reflection.
 */
#include "game/core/LevelManager.h"

#include "engine/data/Reflect.h"

#include "engine/scene/Singleton.h"
#include "game/core/LevelController.h"

LevelManager* LevelManager::Instance() { return FindInstance(_Instance); }

FW_REFLECT(LevelManager) { type.Field("CurrentLevel", &LevelManager::CurrentLevel); }
