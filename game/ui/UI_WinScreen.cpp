/*
 * Passes the win panel's tap to GameCore, letting through one tap per enabling.
 */
#include "game/ui/UI_WinScreen.h"

#include "engine/data/Reflect.h"
#include "game/core/GameCore.h"

void UI_WinScreen::OnEnable() { _pressed = false; }

void UI_WinScreen::OnNextLevel() {
    if (_pressed) return;
    // Set before the call, so a tap arriving during NextLevel is already ignored.
    _pressed = true;
    if (GameCore* core = GameCore::Instance()) core->NextLevel();
}

FW_REFLECT(UI_WinScreen) { type.Method("OnNextLevel", &UI_WinScreen::OnNextLevel); }
