/*
 * Passes one tap per enabling to GameCore; _pressed is set before the restart call and cleared
 * only in OnEnable.
 */
#include "game/ui/UI_LoseScreen.h"

#include "engine/data/Reflect.h"
#include "game/core/GameCore.h"

void UI_LoseScreen::OnEnable() { _pressed = false; }

void UI_LoseScreen::OnRestartLevel() {
    if (_pressed) return;
    _pressed = true;
    if (GameCore* core = GameCore::Instance()) core->RestartLevel();
}

FW_REFLECT(UI_LoseScreen) { type.Method("OnRestartLevel", &UI_LoseScreen::OnRestartLevel); }
