#pragma once
#include "engine/data/DataAsset.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AttackEffect;
class GameObject;
class Slider;
class Text;

/// The in-game tuning panel, opened by a small gear button: sliders for the
/// player's speeds, the path speed and the offset limits, the camera's angle
/// and offsets, the arrow counts and flight; toggles for tracking arrows,
/// attacking while moving, the boss 3D view and the joystick's look; counters
/// that add or remove elemental effects on the archer's weapon; and a level
/// counter that jumps to another level. Every change acts at once on the
/// live tuning values, the camera or the weapon; only the level is stored.
/// While the panel is open the archer's travel along the path stops. It
/// exists only when the game was started for development
/// (DevelopmentMode): otherwise it switches its object off when created and
/// never touches the game.
class UI_CheatScreen : public Behaviour {
    FW_REFLECTED;

public:
    /// Highest value an effect counter shows.
    static constexpr int kMaxCounter = 99;

    Ref<GameObject> cheatWindow;
    Ref<GameObject> openButton;
    Ref<GameObject> closeButton;
    Ref<Text> levelNumber;
    // slider rows: the label above its slider
    Ref<Text> xRotationText;
    Ref<Slider> xRotationSlider;
    Ref<Text> yOffsetText;
    Ref<Slider> yOffsetSlider;
    Ref<Text> zOffsetText;
    Ref<Slider> zOffsetSlider;
    Ref<Text> burstText;
    Ref<Slider> burstSlider;
    Ref<Text> penetrationText;
    Ref<Slider> penetrationSlider;
    Ref<Text> ricochetCharacterText;
    Ref<Slider> ricochetCharacterSlider;
    Ref<Text> ricochetObstacleText;
    Ref<Slider> ricochetObstacleSlider;
    Ref<Text> moveSpeedText;
    Ref<Slider> moveSpeedSlider;
    Ref<Text> controlSpeedText;
    Ref<Slider> controlSpeedSlider;
    Ref<Text> controlCircularSpeedText;
    Ref<Slider> controlCircularSpeedSlider;
    Ref<Text> forwardLevelText;
    Ref<Slider> forwardLevelSlider;
    Ref<Text> spreadLevelText;
    Ref<Slider> spreadLevelSlider;
    Ref<Text> projetileSpeedText;
    Ref<Slider> projetileSpeedSlider;
    Ref<Text> weaponRateText;
    Ref<Slider> weaponRateSlider;
    // counter labels
    Ref<Text> fireCounter;
    Ref<Text> iceCounter;
    Ref<Text> lightingCounter;
    Ref<Text> voidCounter;
    Ref<Text> stunCounter;
    Ref<Text> knockCounter;
    Ref<Text> cameraMoveSpeedText;
    Ref<Slider> cameraMoveSpeedSlider;
    Ref<Text> cameraTopBoundText;
    Ref<Slider> cameraTopBoundSlider;
    Ref<Text> cameraBottomBoundText;
    Ref<Slider> cameraBottomBoundSlider;
    /// Presses of each counter within 0..kMaxCounter.
    int fireAmount = 0;
    int iceAmount = 0;
    int lightingAmount = 0;
    int voidAmount = 0;
    int stunAmount = 0;
    int knockAmount = 0;
    /// The camera offset being edited.
    float yOff = 0.0f;
    float zOff = 0.0f;

    /// Switches the panel's object off unless started for development.
    void Awake() override;
    /// Sliders to the live values (their labels follow), the level shown,
    /// the panel closed.
    void Start() override;

    // ---- slider handlers: label, then target (integer targets truncated) ----
    void OnMoveSpeedChange(float value);
    void OnControlSpeedChange(float value);
    void OnControlCircularSpeedChange(float value);
    void OnCameraMoveSpeedChange(float value);
    void OnCameraTopBoundChange(float value);
    void OnCameraBottomBoundChange(float value);
    void OnForwardChange(float value);
    void OnSpreadChange(float value);
    void OnProjetileSpeedChange(float value);
    void OnWeaponRateChange(float value);
    void OnWeaponBurstChange(float value);
    void OnWeaponPenetrationChange(float value);
    void OnWeaponRicochetCharacterChange(float value);
    void OnWeaponRicochetObstacleChange(float value);
    void OnXAngleChange(float value);
    void OnYOffsetChange(float value);
    void OnZOffsetChange(float value);

    // ---- toggles ----
    void OnTrackingEnabled(bool isOn);
    void OnMoveAttackEnabled(bool isOn);
    void OnBoss3DCameraEnabled(bool isOn);
    void OnJoystickEnabled(bool isOn);

    // ---- effect counters: +1 adds the effect (or a level), 0 or less removes a level ----
    void OnFireCounter(int value);
    void OnIceCounter(int value);
    void OnLightingCounter(int value);
    void OnVoidCounter(int value);
    void OnStunCounter(int value);
    void OnKnockCounter(int value);

    /// Stores the level moved by value and goes to it.
    void OnLevelChanged(int value);

    /// Shows the panel and stops the travel along the path.
    void OnOpen();
    /// Hides the panel; the travel goes on when it was going when opened.
    void OnClose();

private:
    /// Counter += value within 0..kMaxCounter, its label, then the weapon call.
    void Count(int& counter, Text* label, AssetRef<AttackEffect> effect, int value);
    void ShowLevel();

    /// The archer was travelling when the panel opened.
    bool _resumeOnClose = false;
};
