#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Toggle;

/// The player's settings, opened by the gear on every screen: sound on or
/// off and vibration on or off, kept in the progress record's `sound` and
/// `vibration` switches (saved at once; the next cue obeys them). The game
/// stands still while the panel is open.
class UI_SettingsScreen : public Behaviour {
public:
    /// The panel with its dimmed backdrop.
    Ref<GameObject> window;
    /// The gear.
    Ref<GameObject> openButton;
    Ref<Toggle> soundToggle;
    Ref<Toggle> vibrationToggle;

    /// The switches show the stored ones; the panel is closed.
    void Start() override;
    /// A panel switched off while open lets the game run again.
    void OnDisable() override;

    /// Shows the panel over the game, which stands still.
    void OnOpen();
    /// Hides it; the game goes on.
    void OnClose();
    void OnSoundEnabled(bool isOn);
    void OnVibrationEnabled(bool isOn);

private:
    /// The toggles to the stored switches, without calling their handlers.
    void ShowStored();
    bool _open = false;
};
