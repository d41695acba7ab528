/*
 * Compares the screen's shape with the state last shown and, when they differ, switches the
 * message and holds or releases the orientation pause.
 */
#include "game/ui/UI_OrientationScreen.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "game/ui/GameUI.h"

bool UI_OrientationScreen::Sideways() { return Screen::width > Screen::height; }

void UI_OrientationScreen::Start() {
    // Hidden directly, because Show does nothing when the screen starts upright and _showing is
    // already false.
    if (GameObject* m = message.Get()) m->SetActive(false);
    Show(Sideways());
}

void UI_OrientationScreen::Update() {
    if (Sideways() != _showing) Show(!_showing);
}

void UI_OrientationScreen::OnDisable() {
    if (!_showing) return;
    // Cleared so that Update shows the message and holds the pause again if this is re-enabled
    // while sideways.
    _showing = false;
    if (GameUI* ui = GameUI::Instance()) ui->ReleasePause(PauseReason::Orientation);
}

void UI_OrientationScreen::Show(bool sideways) {
    // Acting only on a change keeps each hold matched by one release.
    if (sideways == _showing) return;
    _showing = sideways;
    if (GameObject* m = message.Get()) m->SetActive(sideways);
    GameUI* ui = GameUI::Instance();
    if (!ui) return;
    if (sideways) {
        Debug::LogFormat("The screen is sideways ({0}x{1}): the game waits", Screen::width, Screen::height);
        ui->HoldPause(PauseReason::Orientation);
    } else {
        ui->ReleasePause(PauseReason::Orientation);
    }
}

FW_REFLECT(UI_OrientationScreen) { type.Field("message", &UI_OrientationScreen::message); }
