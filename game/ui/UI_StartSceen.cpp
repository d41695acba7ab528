/*
 * Passes the start panel's tap to GameCore; without a GameCore instance the tap does nothing.
 */
#include "game/ui/UI_StartSceen.h"

#include "engine/data/Reflect.h"
#include "game/core/GameCore.h"

void UI_StartSceen::OnStartLevel() {
    if (GameCore* core = GameCore::Instance()) core->StartLevel();
}

FW_REFLECT(UI_StartSceen) { type.Method("OnStartLevel", &UI_StartSceen::OnStartLevel); }
