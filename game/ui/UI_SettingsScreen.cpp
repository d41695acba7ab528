/*
 * Keeps the settings window, the button that opens it, two toggles and a pause hold in step.
 * Opening copies the stored switches into the toggles and takes the hold; closing or disabling
 * gives it back. Toggle changes go the other way, straight into GameData. _open ties these
 * together, so that one opening leads to one release.
 */
#include "game/ui/UI_SettingsScreen.h"

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameData.h"
#include "game/ui/GameUI.h"

void UI_SettingsScreen::Start() {
    ShowStored();
    if (GameObject* w = window.Get()) w->SetActive(false);
    if (GameObject* o = openButton.Get()) o->SetActive(true);
}

// After OnClose _open is already false, so disabling a closed screen releases nothing a second
// time.
void UI_SettingsScreen::OnDisable() {
    if (!_open) return;
    _open = false;
    if (GameUI* ui = GameUI::Instance()) ui->ReleasePause(PauseReason::Settings);
}

void UI_SettingsScreen::ShowStored() {
    const GameData* data = GameData::Instance();
    if (!data) return;
    // A notifying set would send the value just read back to GameData through OnSoundEnabled.
    if (Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(data->Sound());
    if (Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(data->Vibration());
}

void UI_SettingsScreen::OnOpen() {
    ShowStored();
    if (GameObject* o = openButton.Get()) o->SetActive(false);
    if (GameObject* w = window.Get()) w->SetActive(true);
    // Opening again refreshes the toggles but takes no second hold, which a single OnClose would
    // leave in place.
    if (_open) return;
    _open = true;
    if (GameUI* ui = GameUI::Instance()) ui->HoldPause(PauseReason::Settings);
}

void UI_SettingsScreen::OnClose() {
    if (GameObject* w = window.Get()) w->SetActive(false);
    if (GameObject* o = openButton.Get()) o->SetActive(true);
    if (!_open) return;
    _open = false;
    if (GameUI* ui = GameUI::Instance()) ui->ReleasePause(PauseReason::Settings);
}

void UI_SettingsScreen::OnSoundEnabled(bool isOn) {
    if (GameData* data = GameData::Instance()) data->SetSound(isOn);
}

void UI_SettingsScreen::OnVibrationEnabled(bool isOn) {
    if (GameData* data = GameData::Instance()) data->SetVibration(isOn);
}

FW_REFLECT(UI_SettingsScreen) {
    type.Field("window", &UI_SettingsScreen::window)
        .Field("openButton", &UI_SettingsScreen::openButton)
        .Field("soundToggle", &UI_SettingsScreen::soundToggle)
        .Field("vibrationToggle", &UI_SettingsScreen::vibrationToggle)
        .Method("OnOpen", &UI_SettingsScreen::OnOpen)
        .Method("OnClose", &UI_SettingsScreen::OnClose)
        .Method("OnSoundEnabled", &UI_SettingsScreen::OnSoundEnabled)
        .Method("OnVibrationEnabled", &UI_SettingsScreen::OnVibrationEnabled);
}
