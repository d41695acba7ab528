/*
 * Finds the scene's instance through the cached static Ref and registers the curve for authoring.
 */
#include "game/characters/AnimationManager.h"

#include "engine/data/Reflect.h"
#include "engine/scene/Singleton.h"

AnimationManager* AnimationManager::Instance() { return FindInstance(_Instance); }

FW_REFLECT(AnimationManager) { type.Field("deathRemoveCurve", &AnimationManager::deathRemoveCurve); }
