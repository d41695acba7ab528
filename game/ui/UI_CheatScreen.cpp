/*
 * Feeds a tuning panel's sliders, toggles and counters straight into the live settings, the camera
 * and the archer's weapon. Start loads the current values into the sliders and then runs the
 * slider handlers once, so that labels, sliders and targets agree. The targets are looked up anew
 * at each use, and a missing one is skipped. Opening the panel pauses the game and notes whether
 * the archer was travelling; closing it resumes play just in that case. Outside development mode
 * Awake switches the panel's object off.
 */
#include "game/ui/UI_CheatScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerManager.h"
#include "game/player/GameCamera.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/DevelopmentMode.h"

namespace {

void Label(const Ref<Text>& label, std::string_view format, float value) {
    if (Text* t = label.Get()) t->text = Format(format, value);
}

// The pointer leads into the settings object itself, so a write through it changes the live value.
// It is good as long as that object exists; callers fetch it for each use and do not store it.
GameSettings::PlayerParameters* Player() {
    GameSettings* s = GameSettings::Instance();
    return s ? &s->playerParameters : nullptr;
}

GameSettings::CameraParameters* Travel() {
    GameSettings* s = GameSettings::Instance();
    return s ? &s->cameraParameters : nullptr;
}

PlayerController* Controller() {
    PlayerManager* pm = PlayerManager::Instance();
    // PlayerController is here the manager's reference member, which has the same name as the
    // class.
    return pm ? pm->PlayerController.Get() : nullptr;
}

// Follows controller, figure, weapon controller and weapon, and gives null at the first missing
// link. The figure is spawned anew for each level, so a weapon pointer kept from an earlier call
// could belong to a figure that is gone.
Weapon* ArcherWeapon() {
    const PlayerController* pc = Controller();
    const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
    const WeaponController* wc = archer ? archer->weaponController.Get() : nullptr;
    return wc ? wc->weapon.Get() : nullptr;
}

/// Sets the slider to value (its handler runs when the value changes).
void Set(const Ref<Slider>& slider, float value) {
    if (Slider* s = slider.Get()) s->SetValue(value);
}

/// The gear of the open button: a toothed wheel with a hole, drawn white so
/// that the image's colour tints it; registered as "UI/Icons/Gear".
std::shared_ptr<Texture2D> GearTexture() {
    constexpr int kSize = 96;
    auto tex = std::make_shared<Texture2D>("UI/Icons/Gear", kSize, kSize);
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measures from the pixel's middle, so the wheel is symmetric: column 0 lies at -47.5
            // and column 95 at +47.5 from the centre.
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // eight teeth: the rim reaches 44 px on a tooth and 34 between
            const float tooth = Mathf::Clamp01((std::cos(8.0f * a) + 0.25f) * 4.0f);
            // The cosine repeats every 45 degrees. A tooth is at full height while the cosine is 0
            // or more and gone at -0.25 or less, which leaves short sloping flanks between: at
            // -0.125 tooth is 0.5 and the rim 39. The full 44 stays inside the 48 pixels from
            // centre to border.
            const float rim = 34.0f + 10.0f * tooth;
            // The larger of the distance past the rim and the distance into the hole of radius 14.
            // With the rim at 34, r = 20 gives max(-14, -6) = -6, inside the ring, and r = 10
            // gives max(-24, 4) = 4, in the hole.
            const float d = std::max(r - rim, 14.0f - r);  // negative inside the ring
            // Opacity falls from 1 to 0 as d goes from -0.5 to 0.5, a soft edge one pixel wide
            // with 0.5 on the outline. Clear pixels are white too, so blending between neighbours
            // brings no dark fringe.
            tex->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(0.5f - d)));
        }
    return tex;
}

// The constant exists so that its initialiser runs: the sprite is registered during static
// initialisation, before any scene code asks for it by name. Sprite::Register must therefore work
// that early. The order against static initialisers in other source files is not fixed, so those
// must not count on the gear.
const bool kGearRegistered = [] {
    Sprite::Register(Sprite::Create("UI/Icons/Gear", GearTexture()));
    return true;
}();

}  // namespace

void UI_CheatScreen::Awake() {
    // Done in Awake, ahead of the set-up in Start.
    if (!DevelopmentMode::Enabled()) gameObject()->SetActive(false);
}

void UI_CheatScreen::Start() {
    // Setting a slider may run its handler, which writes back into the same settings while they
    // are being read here. That does not disturb the later reads, because each of these handlers
    // changes just its own field.
    if (const GameSettings::PlayerParameters* p = Player()) {
        Set(moveSpeedSlider, p->moveSpeed);
        Set(controlSpeedSlider, p->controlSpeed);
        Set(controlCircularSpeedSlider, p->circularSpeed);
    }
    if (const GameSettings::CameraParameters* c = Travel()) {
        Set(cameraMoveSpeedSlider, c->moveSpeed);
        Set(cameraTopBoundSlider, c->topBound);
        Set(cameraBottomBoundSlider, c->bottomBound);
    }
    if (const GameSettings::PlayerParameters* p = Player()) {
        Set(forwardLevelSlider, static_cast<float>(p->projectileForwardLevel));
        Set(spreadLevelSlider, static_cast<float>(p->projectileSpreadLevel));
        Set(projetileSpeedSlider, p->projectileSpeed);
        Set(weaponRateSlider, p->weaponRate);
        Set(burstSlider, static_cast<float>(p->projectileBurstLevel));
        Set(penetrationSlider, static_cast<float>(p->projectilePenetrationLevel));
        Set(ricochetCharacterSlider, static_cast<float>(p->projectileRicochetCharacterLevel));
        Set(ricochetObstacleSlider, static_cast<float>(p->projectileRicochetObstacleLevel));
    }
    if (const GameCamera* camera = GameCamera::Instance()) {
        // Both offsets are read before either slider is set. Setting the y slider runs
        // OnYOffsetChange, which rebuilds the camera's whole offset from yOff and zOff. With a
        // camera at (0, 12, -8), a zOff not yet loaded would overwrite the -8 before it was read.
        yOff = camera->baseOffset.y;
        zOff = camera->baseOffset.z;
        Set(xRotationSlider, camera->baseRotation.x);
        Set(yOffsetSlider, yOff);
        Set(zOffsetSlider, zOff);
    }
    // A slider already at its value did not notify, also when it brought an
    // outside start value to the end of its range: every row hands its
    // slider's value to its handler, so label, slider and target agree.
    const struct {
        // The table refers to the members and does not copy them, which is fine as it lives just
        // within this call. A new slider needs a Set above and a row here.
        const Ref<Slider>& slider;
        void (UI_CheatScreen::*handler)(float);
    } rows[] = {
        {moveSpeedSlider, &UI_CheatScreen::OnMoveSpeedChange},
        {controlSpeedSlider, &UI_CheatScreen::OnControlSpeedChange},
        {controlCircularSpeedSlider, &UI_CheatScreen::OnControlCircularSpeedChange},
        {cameraMoveSpeedSlider, &UI_CheatScreen::OnCameraMoveSpeedChange},
        {cameraTopBoundSlider, &UI_CheatScreen::OnCameraTopBoundChange},
        {cameraBottomBoundSlider, &UI_CheatScreen::OnCameraBottomBoundChange},
        {forwardLevelSlider, &UI_CheatScreen::OnForwardChange},
        {spreadLevelSlider, &UI_CheatScreen::OnSpreadChange},
        {projetileSpeedSlider, &UI_CheatScreen::OnProjetileSpeedChange},
        {weaponRateSlider, &UI_CheatScreen::OnWeaponRateChange},
        {burstSlider, &UI_CheatScreen::OnWeaponBurstChange},
        {penetrationSlider, &UI_CheatScreen::OnWeaponPenetrationChange},
        {ricochetCharacterSlider, &UI_CheatScreen::OnWeaponRicochetCharacterChange},
        {ricochetObstacleSlider, &UI_CheatScreen::OnWeaponRicochetObstacleChange},
        {xRotationSlider, &UI_CheatScreen::OnXAngleChange},
        {yOffsetSlider, &UI_CheatScreen::OnYOffsetChange},
        {zOffsetSlider, &UI_CheatScreen::OnZOffsetChange},
    };
    // A moveSpeed of 12 on a slider ending at 10 settles at 10 in slider, label and setting. This
    // happens at start and not on opening, so settings can change without the window being used.
    // Rows without a slider are skipped and leave their target alone. A handler that already ran
    // through Set runs again with no further effect, as it just assigns. The brackets around the
    // member pointer are needed, since the call would otherwise bind first.
    for (const auto& row : rows)
        if (const Slider* s = row.slider.Get()) (this->*row.handler)(s->value());
    ShowLevel();
    // The closed state is set directly and not through OnClose, as the panel has paused nothing
    // yet that closing should lift.
    if (GameObject* o = openButton.Get()) o->SetActive(true);
    if (GameObject* w = cheatWindow.Get()) w->SetActive(false);
    if (GameObject* c = closeButton.Get()) c->SetActive(false);
}

// ---- sliders ----

void UI_CheatScreen::OnMoveSpeedChange(float value) {
    // The label is written even when there are no settings to change; the slider handlers below
    // follow the same pattern.
    Label(moveSpeedText, "Move Speed: {0}", value);
    if (auto* p = Player()) p->moveSpeed = value;
}

void UI_CheatScreen::OnControlSpeedChange(float value) {
    Label(controlSpeedText, "Control Slide: {0}", value);
    if (auto* p = Player()) p->controlSpeed = value;
}

void UI_CheatScreen::OnControlCircularSpeedChange(float value) {
    Label(controlCircularSpeedText, "Control Circular: {0}", value);
    if (auto* p = Player()) p->circularSpeed = value;
}

// This handler and the two bound handlers write the camera parameters in the settings; the
// rotation and offset handlers further down change the GameCamera itself.
void UI_CheatScreen::OnCameraMoveSpeedChange(float value) {
    Label(cameraMoveSpeedText, "Camera Move Speed: {0}", value);
    if (auto* c = Travel()) c->moveSpeed = value;
}

void UI_CheatScreen::OnCameraTopBoundChange(float value) {
    Label(cameraTopBoundText, "Camera Top Bound: {0}", value);
    if (auto* c = Travel()) c->topBound = value;
}

void UI_CheatScreen::OnCameraBottomBoundChange(float value) {
    Label(cameraBottomBoundText, "Camera Bottom Bound: {0}", value);
    if (auto* c = Travel()) c->bottomBound = value;
}

void UI_CheatScreen::OnForwardChange(float value) {
    Label(forwardLevelText, "Forward projectiles: {0}", value);
    // The cast drops the fraction: 2.9 is stored as 2 while the label shows the slider's own
    // value. The two agree when the slider moves in whole steps. The same holds for the other
    // level handlers.
    if (auto* p = Player()) p->projectileForwardLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnSpreadChange(float value) {
    Label(spreadLevelText, "Spread projectiles: {0}", value);
    if (auto* p = Player()) p->projectileSpreadLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnProjetileSpeedChange(float value) {
    Label(projetileSpeedText, "projectiles speed: {0}", value);
    if (auto* p = Player()) p->projectileSpeed = value;
}

void UI_CheatScreen::OnWeaponRateChange(float value) {
    Label(weaponRateText, "Weapon rate: {0}", value);
    if (auto* p = Player()) p->weaponRate = value;
}

void UI_CheatScreen::OnWeaponBurstChange(float value) {
    Label(burstText, "Burst: {0}", value);
    if (auto* p = Player()) p->projectileBurstLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnWeaponPenetrationChange(float value) {
    Label(penetrationText, "Penetration: {0}", value);
    if (auto* p = Player()) p->projectilePenetrationLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnWeaponRicochetCharacterChange(float value) {
    Label(ricochetCharacterText, "Ricochet Character: {0}", value);
    if (auto* p = Player()) p->projectileRicochetCharacterLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnWeaponRicochetObstacleChange(float value) {
    Label(ricochetObstacleText, "Ricochet Obstacle: {0}", value);
    if (auto* p = Player()) p->projectileRicochetObstacleLevel = static_cast<int>(value);
}

void UI_CheatScreen::OnXAngleChange(float value) {
    Label(xRotationText, "x rotation: {0}", value);
    // Replaces the whole base rotation, so the y and z angles become 0, also when Start runs this
    // handler.
    if (GameCamera* camera = GameCamera::Instance()) camera->baseRotation = Vector3(value, 0.0f, 0.0f);
}

void UI_CheatScreen::OnYOffsetChange(float value) {
    Label(yOffsetText, "y offset: {0}", value);
    // The fields remember both offsets because each handler rebuilds the full vector, with x at 0.
    // With y 12 and z -8, moving y to 14 gives (0, 14, -8). The value is kept even while there is
    // no camera.
    yOff = value;
    if (GameCamera* camera = GameCamera::Instance()) camera->baseOffset = Vector3(0.0f, yOff, zOff);
}

void UI_CheatScreen::OnZOffsetChange(float value) {
    Label(zOffsetText, "z offset: {0}", value);
    zOff = value;
    if (GameCamera* camera = GameCamera::Instance()) camera->baseOffset = Vector3(0.0f, yOff, zOff);
}

// ---- toggles ----

void UI_CheatScreen::OnTrackingEnabled(bool isOn) {
    if (auto* p = Player()) p->projectileTracking = isOn;
}

void UI_CheatScreen::OnMoveAttackEnabled(bool isOn) {
    if (auto* p = Player()) p->attackInMove = isOn;
}

void UI_CheatScreen::OnBoss3DCameraEnabled(bool isOn) {
    if (GameCamera* camera = GameCamera::Instance()) camera->EnableBoss3DCamera(isOn);
}

void UI_CheatScreen::OnJoystickEnabled(bool isOn) {
    const PlayerController* pc = Controller();
    // Switches the stick's visual, whereas the controller's ShowJoystick switches the stick's
    // whole object. Without a controller the stick is null and nothing happens.
    if (VirtualJoystick* stick = pc ? pc->joystick.Get() : nullptr) stick->EnableVisual(isOn);
}

// ---- counters ----

void UI_CheatScreen::Count(int& counter, Text* label, AssetRef<AttackEffect> effect, int value) {
    // This is the panel's own tally and is not read back from the weapon. It moves by value, while
    // the weapon gets a single add or remove per call, so buttons should pass 1 or -1 to keep the
    // two in step. At 0 a press of -1 leaves 0.
    counter = Mathf::Clamp(counter + value, 0, kMaxCounter);
    if (label) label->text = std::to_string(counter);
    // asked of the weapon on every press, also at either end of the counter
    Weapon* weapon = ArcherWeapon();
    // Without a weapon the tally and label have still moved; just the effect is left out.
    if (!weapon) return;
    // A value of 0 goes to the remove branch.
    if (value >= 1)
        weapon->AddAttackEffect(effect);
    else
        weapon->RemoveAttackEffect(effect);
}

namespace {
// Takes a pointer to the manager's field instead of its value, so that callers can name the field
// before it is known whether a manager exists. Without one the result is an empty reference, which
// Count hands on unchanged.
AssetRef<AttackEffect> Effect(AssetRef<AttackEffect> WeaponManager::*slot) {
    const WeaponManager* m = WeaponManager::Instance();
    return m ? m->*slot : AssetRef<AttackEffect>();
}
}  // namespace

// Each of the six counter handlers ties together a tally, a label and an effect field. A new
// effect needs these three, a handler like this one and an entry in the reflection list at the
// end.
void UI_CheatScreen::OnFireCounter(int value) {
    Count(fireAmount, fireCounter.Get(), Effect(&WeaponManager::fireAttackEffect), value);
}
void UI_CheatScreen::OnIceCounter(int value) {
    Count(iceAmount, iceCounter.Get(), Effect(&WeaponManager::iceAttackEffect), value);
}
void UI_CheatScreen::OnLightingCounter(int value) {
    Count(lightingAmount, lightingCounter.Get(), Effect(&WeaponManager::lightingAttackEffect), value);
}
void UI_CheatScreen::OnVoidCounter(int value) {
    Count(voidAmount, voidCounter.Get(), Effect(&WeaponManager::voidAttackEffect), value);
}
void UI_CheatScreen::OnStunCounter(int value) {
    Count(stunAmount, stunCounter.Get(), Effect(&WeaponManager::stunAttackEffect), value);
}
void UI_CheatScreen::OnKnockCounter(int value) {
    Count(knockAmount, knockCounter.Get(), Effect(&WeaponManager::knockAttackEffect), value);
}

// ---- level and panel ----

void UI_CheatScreen::ShowLevel() {
    const GameData* data = GameData::Instance();
    // Level 0 is shown when there is no game data.
    if (Text* t = levelNumber.Get()) t->text = "level: " + std::to_string(data ? data->Level() : 0);
}

void UI_CheatScreen::OnLevelChanged(int value) {
    // The value is a step and not a target: from level 7, -2 asks for level 5. The level is stored
    // before NextLevel is called, so the game core finds the new number. ShowLevel comes last and
    // reads the number back, so the label shows what the game data holds after both calls.
    if (GameData* data = GameData::Instance()) data->SetLevel(Mathf::AddSaturated(data->Level(), value));
    if (GameCore* core = GameCore::Instance()) core->NextLevel();
    ShowLevel();
}

void UI_CheatScreen::OnOpen() {
    if (GameObject* o = openButton.Get()) o->SetActive(false);
    if (GameObject* w = cheatWindow.Get()) w->SetActive(true);
    if (GameObject* c = closeButton.Get()) c->SetActive(true);
    const PlayerController* pc = Controller();
    // Read before Pause is called, so that it describes the game as it was when the panel opened.
    // Without a controller it is false, and closing will not resume.
    _resumeOnClose = pc && pc->pathSpeed() > 0.0f;
    if (GameCore* core = GameCore::Instance()) core->Pause(true);
    // The stick is switched off whatever the control type; OnClose brings it back just for the
    // joystick type.
    if (PlayerManager* pm = PlayerManager::Instance()) pm->EnablePlayerJoystic(false);
}

void UI_CheatScreen::OnClose() {
    if (GameObject* o = openButton.Get()) o->SetActive(true);
    if (GameObject* w = cheatWindow.Get()) w->SetActive(false);
    if (GameObject* c = closeButton.Get()) c->SetActive(false);
    // Closed on a screen where the archer stood (start, chest, win, loss), it stays standing.
    if (!_resumeOnClose) return;
    // Cleared so that a second close without an opening in between does not lift a pause again.
    _resumeOnClose = false;
    if (GameCore* core = GameCore::Instance()) core->Pause(false);
    const PlayerController* pc = Controller();
    // The control type is looked up on closing and not remembered from opening. Under the slide
    // and circle types the stick stays off.
    if (pc && pc->controlType() == ControlType::Joystick)
        if (PlayerManager* pm = PlayerManager::Instance()) pm->EnablePlayerJoystic(true);
}

// The strings repeat the members' names exactly, unusual spellings included, so renaming a member
// raises the question of its string as well. The tallies, yOff, zOff and _resumeOnClose are not
// listed: they are working state that this code sets itself.
FW_REFLECT(UI_CheatScreen) {
    using C = UI_CheatScreen;
    type.Field("cheatWindow", &C::cheatWindow)
        .Field("openButton", &C::openButton)
        .Field("closeButton", &C::closeButton)
        .Field("levelNumber", &C::levelNumber)
        .Field("xRotationText", &C::xRotationText)
        .Field("xRotationSlider", &C::xRotationSlider)
        .Field("yOffsetText", &C::yOffsetText)
        .Field("yOffsetSlider", &C::yOffsetSlider)
        .Field("zOffsetText", &C::zOffsetText)
        .Field("zOffsetSlider", &C::zOffsetSlider)
        .Field("burstText", &C::burstText)
        .Field("burstSlider", &C::burstSlider)
        .Field("penetrationText", &C::penetrationText)
        .Field("penetrationSlider", &C::penetrationSlider)
        .Field("ricochetCharacterText", &C::ricochetCharacterText)
        .Field("ricochetCharacterSlider", &C::ricochetCharacterSlider)
        .Field("ricochetObstacleText", &C::ricochetObstacleText)
        .Field("ricochetObstacleSlider", &C::ricochetObstacleSlider)
        .Field("moveSpeedText", &C::moveSpeedText)
        .Field("moveSpeedSlider", &C::moveSpeedSlider)
        .Field("controlSpeedText", &C::controlSpeedText)
        .Field("controlSpeedSlider", &C::controlSpeedSlider)
        .Field("controlCircularSpeedText", &C::controlCircularSpeedText)
        .Field("controlCircularSpeedSlider", &C::controlCircularSpeedSlider)
        .Field("forwardLevelText", &C::forwardLevelText)
        .Field("forwardLevelSlider", &C::forwardLevelSlider)
        .Field("spreadLevelText", &C::spreadLevelText)
        .Field("spreadLevelSlider", &C::spreadLevelSlider)
        .Field("projetileSpeedText", &C::projetileSpeedText)
        .Field("projetileSpeedSlider", &C::projetileSpeedSlider)
        .Field("weaponRateText", &C::weaponRateText)
        .Field("weaponRateSlider", &C::weaponRateSlider)
        .Field("fireCounter", &C::fireCounter)
        .Field("iceCounter", &C::iceCounter)
        .Field("lightingCounter", &C::lightingCounter)
        .Field("voidCounter", &C::voidCounter)
        .Field("stunCounter", &C::stunCounter)
        .Field("knockCounter", &C::knockCounter)
        .Field("cameraMoveSpeedText", &C::cameraMoveSpeedText)
        .Field("cameraMoveSpeedSlider", &C::cameraMoveSpeedSlider)
        .Field("cameraTopBoundText", &C::cameraTopBoundText)
        .Field("cameraTopBoundSlider", &C::cameraTopBoundSlider)
        .Field("cameraBottomBoundText", &C::cameraBottomBoundText)
        .Field("cameraBottomBoundSlider", &C::cameraBottomBoundSlider)
        .Method("OnMoveSpeedChange", &C::OnMoveSpeedChange)
        .Method("OnControlSpeedChange", &C::OnControlSpeedChange)
        .Method("OnControlCircularSpeedChange", &C::OnControlCircularSpeedChange)
        .Method("OnCameraMoveSpeedChange", &C::OnCameraMoveSpeedChange)
        .Method("OnCameraTopBoundChange", &C::OnCameraTopBoundChange)
        .Method("OnCameraBottomBoundChange", &C::OnCameraBottomBoundChange)
        .Method("OnForwardChange", &C::OnForwardChange)
        .Method("OnSpreadChange", &C::OnSpreadChange)
        .Method("OnProjetileSpeedChange", &C::OnProjetileSpeedChange)
        .Method("OnWeaponRateChange", &C::OnWeaponRateChange)
        .Method("OnWeaponBurstChange", &C::OnWeaponBurstChange)
        .Method("OnWeaponPenetrationChange", &C::OnWeaponPenetrationChange)
        .Method("OnWeaponRicochetCharacterChange", &C::OnWeaponRicochetCharacterChange)
        .Method("OnWeaponRicochetObstacleChange", &C::OnWeaponRicochetObstacleChange)
        .Method("OnXAngleChange", &C::OnXAngleChange)
        .Method("OnYOffsetChange", &C::OnYOffsetChange)
        .Method("OnZOffsetChange", &C::OnZOffsetChange)
        .Method("OnTrackingEnabled", &C::OnTrackingEnabled)
        .Method("OnMoveAttackEnabled", &C::OnMoveAttackEnabled)
        .Method("OnBoss3DCameraEnabled", &C::OnBoss3DCameraEnabled)
        .Method("OnJoystickEnabled", &C::OnJoystickEnabled)
        .Method("OnFireCounter", &C::OnFireCounter)
        .Method("OnIceCounter", &C::OnIceCounter)
        .Method("OnLightingCounter", &C::OnLightingCounter)
        .Method("OnVoidCounter", &C::OnVoidCounter)
        .Method("OnStunCounter", &C::OnStunCounter)
        .Method("OnKnockCounter", &C::OnKnockCounter)
        .Method("OnLevelChanged", &C::OnLevelChanged)
        .Method("OnOpen", &C::OnOpen)
        .Method("OnClose", &C::OnClose);
}
