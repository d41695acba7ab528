// The tuning panel of the main scene: its sliders, toggles and counters as
// authored, driven by taps and by their handlers.
#include "game/ui/UI_CheatScreen.h"

#include <functional>
#include <string>

#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponData.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/player/GameCamera.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/DevelopmentMode.h"
#include "game/ui/GameUI.h"
#include "tests/game/MainSceneFixture.h"

namespace {

// Runs the main scene as authored and keeps pointers to the objects the panel writes to, so a test
// can change a control and then read the game's own value.
class CheatScreenTest : public MainSceneFixture {
protected:
    /// The panel exists only in a game started for development.
    void Boot() {
        // Has to come before the scene is booted, because the panel is switched on or off while
        // the scene is being made.
        DevelopmentMode::SetEnabled(true);
        BootMainScene();
        GameUI* ui = GameUI::Instance();
        ASSERT_NE(ui, nullptr);
        // The argument true makes the search take in inactive objects as well.
        panel = ui->gameObject()->GetComponentInChildren<UI_CheatScreen>(true);
        ASSERT_NE(panel, nullptr);
        settings = GameSettings::Instance();
        camera = GameCamera::Instance();
        controller = PlayerManager::Instance()->PlayerController.Get();
        ASSERT_TRUE(settings && camera && controller);
    }
    void TearDown() override {
        // The scene is torn down while the flag still stands. The flag is shared by the whole
        // process, so it is cleared afterwards to keep it from reaching the next test.
        MainSceneFixture::TearDown();
        DevelopmentMode::SetEnabled(false);
    }
    /// Taps the middle of an object of the panel ("Window/fireMinus").
    void Tap(const char* path) { TapOn(panel->transform(), path); }
    // A missing label yields a text that no expectation uses, so the comparison fails with a
    // readable message instead of dereferencing null.
    std::string TextOf(const Ref<Text>& t) const { return t ? t->text : "<no text>"; }
    // Follows archer, weapon controller and weapon, and gives null as soon as one link is missing.
    // It is looked up afresh on each call.
    Weapon* Bow() const {
        const PlayerCharacter* archer = controller->character.Get();
        const WeaponController* wc = archer ? archer->weaponController.Get() : nullptr;
        return wc ? wc->weapon.Get() : nullptr;
    }
    // Returns 0 both for an effect that was never added and for a missing weapon, so a test that
    // expects 0 has to check Bow() first.
    int FireLevel() const {
        const Weapon* bow = Bow();
        const auto* entry = bow ? bow->weaponData->FindAttackEffect("FireDamageEffect") : nullptr;
        return entry ? entry->level : 0;
    }

    UI_CheatScreen* panel = nullptr;
    GameSettings* settings = nullptr;
    GameCamera* camera = nullptr;
    PlayerController* controller = nullptr;
};

using S = UI_CheatScreen;
using PP = GameSettings::PlayerParameters;

// Ties a slider to its label and to the value it edits. The members are stored as pointers to
// members, so the table can be built before a panel exists and is applied later with
// panel->*row.slider.
struct SliderRow {
    const char* what;
    Ref<Slider> S::*slider;
    Ref<Text> S::*label;
    // Just the leading part of the label; the tests append the value with ToText.
    const char* format;
    /// The live value the slider stands for.
    std::function<float(const GameSettings&, const GameCamera&)> target;
};

// Level counts are whole numbers in the settings and are cast to float, so that one comparison
// serves all the rows. Some targets live in the settings and the others in the camera, which is
// why each function is given both.
const SliderRow kRows[] = {
    {"move speed", &S::moveSpeedSlider, &S::moveSpeedText, "Move Speed: ",
     [](const GameSettings& s, const GameCamera&) { return s.playerParameters.moveSpeed; }},
    {"control slide", &S::controlSpeedSlider, &S::controlSpeedText, "Control Slide: ",
     [](const GameSettings& s, const GameCamera&) { return s.playerParameters.controlSpeed; }},
    {"control circular", &S::controlCircularSpeedSlider, &S::controlCircularSpeedText, "Control Circular: ",
     [](const GameSettings& s, const GameCamera&) { return s.playerParameters.circularSpeed; }},
    {"camera move speed", &S::cameraMoveSpeedSlider, &S::cameraMoveSpeedText, "Camera Move Speed: ",
     [](const GameSettings& s, const GameCamera&) { return s.cameraParameters.moveSpeed; }},
    {"camera top bound", &S::cameraTopBoundSlider, &S::cameraTopBoundText, "Camera Top Bound: ",
     [](const GameSettings& s, const GameCamera&) { return s.cameraParameters.topBound; }},
    {"camera bottom bound", &S::cameraBottomBoundSlider, &S::cameraBottomBoundText, "Camera Bottom Bound: ",
     [](const GameSettings& s, const GameCamera&) { return s.cameraParameters.bottomBound; }},
    {"forward", &S::forwardLevelSlider, &S::forwardLevelText, "Forward projectiles: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectileForwardLevel); }},
    {"spread", &S::spreadLevelSlider, &S::spreadLevelText, "Spread projectiles: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectileSpreadLevel); }},
    {"arrow speed", &S::projetileSpeedSlider, &S::projetileSpeedText, "projectiles speed: ",
     [](const GameSettings& s, const GameCamera&) { return s.playerParameters.projectileSpeed; }},
    {"weapon rate", &S::weaponRateSlider, &S::weaponRateText, "Weapon rate: ",
     [](const GameSettings& s, const GameCamera&) { return s.playerParameters.weaponRate; }},
    {"burst", &S::burstSlider, &S::burstText, "Burst: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectileBurstLevel); }},
    {"penetration", &S::penetrationSlider, &S::penetrationText, "Penetration: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectilePenetrationLevel); }},
    {"ricochet character", &S::ricochetCharacterSlider, &S::ricochetCharacterText, "Ricochet Character: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectileRicochetCharacterLevel); }},
    {"ricochet obstacle", &S::ricochetObstacleSlider, &S::ricochetObstacleText, "Ricochet Obstacle: ",
     [](const GameSettings& s, const GameCamera&) { return float(s.playerParameters.projectileRicochetObstacleLevel); }},
    {"x rotation", &S::xRotationSlider, &S::xRotationText, "x rotation: ",
     [](const GameSettings&, const GameCamera& c) { return c.baseRotation.x; }},
    {"y offset", &S::yOffsetSlider, &S::yOffsetText, "y offset: ",
     [](const GameSettings&, const GameCamera& c) { return c.baseOffset.y; }},
    {"z offset", &S::zOffsetSlider, &S::zOffsetText, "z offset: ",
     [](const GameSettings&, const GameCamera& c) { return c.baseOffset.z; }},
};

TEST_F(CheatScreenTest, OpensClosedWithEverySliderAtItsAuthoredValueAndLabelled) {
    // The authored numbers, from a copy of the scene whose hooks never run: a
    // slider loaded from the wrong parameter would rewrite the live value
    // through its handler, so the live values cannot be the reference.
    Scene authored{Scene::Kind::Dormant};
    // Loaded before Boot, so the reference numbers exist before a handler of the live panel can
    // run.
    ASSERT_TRUE(Resources::LoadScene("scenes/Main", authored));
    const auto* authoredSettings = authored.FindObjectOfType<GameSettings>(true);
    const auto* authoredCamera = authored.FindObjectOfType<GameCamera>(true);
    ASSERT_TRUE(authoredSettings && authoredCamera);
    Boot();
    EXPECT_TRUE(panel->openButton->activeInHierarchy());
    EXPECT_FALSE(panel->cheatWindow->activeSelf());
    EXPECT_FALSE(panel->closeButton->activeSelf());
    for (const SliderRow& row : kRows) {
        SCOPED_TRACE(row.what);
        const Slider* slider = (panel->*row.slider).Get();
        ASSERT_NE(slider, nullptr);
        // One reference for three checks: the game's value, the slider and the label. A slider
        // filled from the wrong parameter would push its own value into the game and fail the
        // first of them.
        const float want = row.target(*authoredSettings, *authoredCamera);
        EXPECT_FLOAT_EQ(row.target(*settings, *camera), want);  // the panel left the game's value alone
        // Also shows that the authored value lies inside the slider's range, since a value outside
        // would come back as the nearest end.
        EXPECT_FLOAT_EQ(slider->value(), want);
        EXPECT_EQ(TextOf(panel->*row.label), row.format + ToText(slider->value()));
    }
    EXPECT_EQ(TextOf(panel->levelNumber), "level: 1");
}

// A start value outside a slider's range: the slider stands at the nearest
// end, and so must the game. The slider is already at that end, so setting
// it does not notify; the panel still hands the value on.
TEST_F(CheatScreenTest, OutsideStartValuesComeBackAsTheNearestEndOfTheRange) {
    Boot();
    struct Case {
        const char* what;
        // Picks the row in kRows as well: the loop below finds the label and the target by this
        // same member pointer.
        Ref<Slider> S::*slider;
        bool aboveMax;
        std::function<void(GameSettings&, GameCamera&)> setOutside;
    };
    const Case cases[] = {
        {"weapon rate", &S::weaponRateSlider, false,
         [](GameSettings& s, GameCamera&) { s.playerParameters.weaponRate = 0.01f; }},
        {"z offset", &S::zOffsetSlider, false, [](GameSettings&, GameCamera& c) { c.baseOffset.z = -40.0f; }},
        {"move speed", &S::moveSpeedSlider, true,
         [](GameSettings& s, GameCamera&) { s.playerParameters.moveSpeed = 1000.0f; }},
        {"burst", &S::burstSlider, true,
         [](GameSettings& s, GameCamera&) { s.playerParameters.projectileBurstLevel = 500; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slider* slider = (panel->*c.slider).Get();
        ASSERT_NE(slider, nullptr);
        // The end that setOutside goes past: 1000 for the move speed has to come back as maxValue,
        // 0.01 for the weapon rate as minValue.
        const float end = c.aboveMax ? slider->maxValue : slider->minValue;
        // The order matters. The slider is put at the end first, then the game's value is pushed
        // outside behind its back, and then Start loads it again. Start finds the slider where it
        // should be, so no change event corrects the game's value.
        slider->SetValue(end);
        c.setOutside(*settings, *camera);
        panel->Start();
        EXPECT_FLOAT_EQ(slider->value(), end);
        const SliderRow* row = nullptr;
        for (const SliderRow& r : kRows)
            if (r.slider == c.slider) row = &r;
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->target(*settings, *camera), end);
        EXPECT_EQ(TextOf(panel->*row->label), row->format + ToText(end));
    }
}

// Players get no tuning panel: without the development flag it is switched
// off when the scene is made, so its sliders never write their values.
TEST_F(CheatScreenTest, WithoutTheDevelopmentFlagThePanelIsNotThere) {
    // Set explicitly, so the test does not depend on the state the flag had before it.
    DevelopmentMode::SetEnabled(false);
    BootMainScene();
    GameUI* ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    UI_CheatScreen* hidden = ui->gameObject()->GetComponentInChildren<UI_CheatScreen>(true);
    ASSERT_NE(hidden, nullptr);
    // Checked through the hierarchy, because a child can have its own switch on while a parent
    // keeps it hidden.
    EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
    EXPECT_FALSE(hidden->openButton->activeInHierarchy());
    // a tap where the DEV button would stand opens nothing
    TapOn(hidden->transform(), "OpenButton");
    EXPECT_FALSE(hidden->cheatWindow->activeInHierarchy());
}

TEST_F(CheatScreenTest, EachSliderIsBoundToItsHandler) {
    Boot();
    for (const SliderRow& row : kRows) {
        SCOPED_TRACE(row.what);
        Slider* slider = (panel->*row.slider).Get();
        // a whole value a little above the bottom of the range
        const float value = std::floor(slider->minValue) + 1.0f;
        // Goes through the slider and not the handler, so the check also covers the link between
        // them made in the scene.
        slider->SetValue(value);
        EXPECT_FLOAT_EQ(row.target(*settings, *camera), value);
        EXPECT_EQ(TextOf(panel->*row.label), row.format + ToText(value));
    }
}

TEST_F(CheatScreenTest, HandlersShowTheValueAndWriteTruncatedWholeTargets) {
    Boot();
    struct Case {
        const char* what;
        /// (a function, not a member pointer: the sanitizer misreads calls through those)
        std::function<void(S&, float)> handler;
        float value;
        Ref<Text> S::*label;
        const char* text;
        // A test on the stored parameter and not on a number, since some targets are whole numbers
        // and others are floats.
        std::function<bool(const PP&)> written;
    };
    // The label keeps the fraction while whole targets drop it: 2.9 shows as 2.9 and stores 2,
    // 3.99 stores 3 and 0.7 stores 0, where rounding would give 3, 4 and 1. Float targets are
    // stored unchanged, so comparing them with == is exact.
    const Case cases[] = {
        {"burst", [](S& s, float v) { s.OnWeaponBurstChange(v); }, 2.9f, &S::burstText, "Burst: 2.9",
         [](const PP& p) { return p.projectileBurstLevel == 2; }},
        {"forward", [](S& s, float v) { s.OnForwardChange(v); }, 3.99f, &S::forwardLevelText, "Forward projectiles: 3.99",
         [](const PP& p) { return p.projectileForwardLevel == 3; }},
        {"spread", [](S& s, float v) { s.OnSpreadChange(v); }, 1.5f, &S::spreadLevelText, "Spread projectiles: 1.5",
         [](const PP& p) { return p.projectileSpreadLevel == 1; }},
        {"penetration", [](S& s, float v) { s.OnWeaponPenetrationChange(v); }, 0.7f, &S::penetrationText, "Penetration: 0.7",
         [](const PP& p) { return p.projectilePenetrationLevel == 0; }},
        {"ricochet character", [](S& s, float v) { s.OnWeaponRicochetCharacterChange(v); }, 4.2f, &S::ricochetCharacterText,
         "Ricochet Character: 4.2", [](const PP& p) { return p.projectileRicochetCharacterLevel == 4; }},
        {"ricochet obstacle", [](S& s, float v) { s.OnWeaponRicochetObstacleChange(v); }, 10.0f, &S::ricochetObstacleText,
         "Ricochet Obstacle: 10", [](const PP& p) { return p.projectileRicochetObstacleLevel == 10; }},
        {"weapon rate", [](S& s, float v) { s.OnWeaponRateChange(v); }, 0.05f, &S::weaponRateText, "Weapon rate: 0.05",
         [](const PP& p) { return p.weaponRate == 0.05f; }},
        {"move speed", [](S& s, float v) { s.OnMoveSpeedChange(v); }, 1.5f, &S::moveSpeedText, "Move Speed: 1.5",
         [](const PP& p) { return p.moveSpeed == 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the handler directly, so the value is not limited by the slider's range or step.
        c.handler(*panel, c.value);
        EXPECT_EQ(TextOf(panel->*c.label), c.text);
        EXPECT_TRUE(c.written(settings->playerParameters));
    }
    // the camera: an angle about x alone, and an offset of the edited y and z only
    camera->baseOffset = Vector3(3, 9, -10);
    panel->OnXAngleChange(35.5f);
    EXPECT_EQ(camera->baseRotation, Vector3(35.5f, 0, 0));
    EXPECT_EQ(TextOf(panel->xRotationText), "x rotation: 35.5");
    panel->OnYOffsetChange(7.5f);
    EXPECT_EQ(camera->baseOffset, Vector3(0, 7.5f, -10));
    panel->OnZOffsetChange(-6.0f);
    EXPECT_EQ(camera->baseOffset, Vector3(0, 7.5f, -6));
    EXPECT_EQ(TextOf(panel->zOffsetText), "z offset: -6");
    panel->OnCameraBottomBoundChange(0.25f);
    EXPECT_FLOAT_EQ(settings->cameraParameters.bottomBound, 0.25f);
    EXPECT_EQ(TextOf(panel->cameraBottomBoundText), "Camera Bottom Bound: 0.25");
}

TEST_F(CheatScreenTest, TogglesSwitchTrackingMoveAttackTheBossViewAndTheStick) {
    Boot();
    // The controls named Window/... lie inside the window, so it has to be open before they can be
    // tapped.
    Tap("OpenButton");
    // A tap flips a toggle, so the expected result depends on its state before. This one goes on
    // here and off again at the end of the test.
    Tap("Window/trackingToggle");
    EXPECT_TRUE(settings->playerParameters.projectileTracking);
    Tap("Window/moveAttackToggle");
    EXPECT_TRUE(settings->playerParameters.attackInMove);
    // authored on, as the game starts with the following boss view
    EXPECT_FALSE(camera->fixedBossView());
    // The toggle and the flag run opposite ways: switching it off fixes the boss view, switching
    // it on brings back the following view and sets the camera state to Boss3D.
    Tap("Window/boss3DToggle");
    EXPECT_TRUE(camera->fixedBossView());
    Tap("Window/boss3DToggle");
    EXPECT_FALSE(camera->fixedBossView());
    EXPECT_EQ(camera->state, CameraState::Boss3D);
    Tap("Window/joystickToggle");  // authored on: this tap turns the stick's look off
    VirtualJoystick* stick = controller->joystick.Get();
    ASSERT_NE(stick, nullptr);
    // The look is judged by the alpha of the handle's image: 0 when the toggle is off, 1 when it
    // is on again.
    EXPECT_FLOAT_EQ(stick->handle->GetComponent<Image>()->color.a, 0.0f);
    Tap("Window/joystickToggle");
    EXPECT_FLOAT_EQ(stick->handle->GetComponent<Image>()->color.a, 1.0f);
    Tap("Window/trackingToggle");
    EXPECT_FALSE(settings->playerParameters.projectileTracking);
}

TEST_F(CheatScreenTest, EffectCountersCountPressesAndAskTheWeaponEachTime) {
    Boot();
    Tap("OpenButton");
    // Needed first, because FireLevel would also answer 0 if there were no weapon.
    ASSERT_NE(Bow(), nullptr);
    Tap("Window/fireMinus");  // at 0: the label stays, the weapon is still asked (nothing to remove)
    EXPECT_EQ(TextOf(panel->fireCounter), "0");
    EXPECT_EQ(FireLevel(), 0);
    // Two up and one down leave 1. Label and weapon are both checked, as the panel keeps its count
    // apart from the effect's level.
    Tap("Window/firePlus");
    Tap("Window/firePlus");
    Tap("Window/fireMinus");
    EXPECT_EQ(TextOf(panel->fireCounter), "1");
    EXPECT_EQ(FireLevel(), 1);
    EXPECT_EQ(TextOf(panel->iceCounter), "0");
    // the counter stops at 99; the effect's level does not
    for (int i = 0; i < 120; ++i) panel->OnFireCounter(1);
    EXPECT_EQ(TextOf(panel->fireCounter), "99");
    // 1 from the taps plus 120 direct calls; the weapon is asked each time, even after the label
    // has stopped at 99.
    EXPECT_EQ(FireLevel(), 121);
    // each counter works on its own effect
    struct Case {
        const char* plus;
        Ref<Text> S::*label;
        const char* asset;
    };
    const Case cases[] = {
        {"Window/icePlus", &S::iceCounter, "IceDamageEffect"},
        {"Window/lightingPlus", &S::lightingCounter, "LightingDamageEffect"},
        {"Window/voidPlus", &S::voidCounter, "VoidDamageEffect"},
        {"Window/stunPlus", &S::stunCounter, "StunDamageEffect"},
        {"Window/knockPlus", &S::knockCounter, "KnockDamageEffect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        // One press from zero: a button wired to another counter would leave this label at 0 or
        // this effect missing.
        Tap(c.plus);
        EXPECT_EQ(TextOf(panel->*c.label), "1");
        const auto* entry = Bow()->weaponData->FindAttackEffect(c.asset);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->level, 1);
    }
    // Fire plus the five effects above. Repeated presses raised the level of the existing entry
    // and added no second one.
    EXPECT_EQ(Bow()->weaponData->WeaponAttackEffects.size(), 6u);
}

TEST_F(CheatScreenTest, LevelCounterStoresTheLevelAndGoesThere) {
    Boot();
    GameData* data = GameData::Instance();
    ASSERT_EQ(data->Level(), 1);
    Tap("OpenButton");
    Tap("Window/LevelMinus");
    // The stored number may go down to 0 even though no template bears that number; the stored
    // level and the template played are separate things.
    EXPECT_EQ(data->Level(), 0);
    EXPECT_EQ(TextOf(panel->levelNumber), "level: 0");
    // Gives the change of level time to finish before the current level is read.
    StepSeconds(1.0f);
    // level 0 is played on template 1
    LevelController* level = GameCore::Instance()->CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject()->name, "Level_1");
    Tap("Window/LevelPlus");
    // Pressed twice with no wait between, from 0 to 2, so the game has to end on the last level
    // asked for.
    Tap("Window/LevelPlus");
    EXPECT_EQ(data->Level(), 2);
    EXPECT_EQ(TextOf(panel->levelNumber), "level: 2");
    StepSeconds(1.0f);
    // Fetched again, because the earlier pointer belongs to the level that has been left.
    level = GameCore::Instance()->CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject()->name, "Level_2");
    // Looks in the saved file and not just in memory, which shows that the counter stores its
    // change.
    EXPECT_NE(ReadUserDataFile().find("\"level\":2"), std::string::npos);
}

TEST_F(CheatScreenTest, OpeningStopsTheRunAndClosingResumesIt) {
    Boot();
    // start the level with a tap in the middle of the start screen
    PointerDown(195, 420);
    StepFrames(1);
    PointerUp();
    StepSeconds(0.5f);
    // The test needs a run in progress; without it, a path speed of 0 after opening would prove
    // nothing.
    ASSERT_GT(controller->pathSpeed(), 0.0f);
    // Read before the tap that opens the panel, so the comparison below has to allow for the
    // travel until the run stops; hence the tolerance of 0.2.
    const float z = controller->transform()->position().z;
    Tap("OpenButton");
    EXPECT_TRUE(panel->cheatWindow->activeSelf());
    EXPECT_TRUE(panel->closeButton->activeSelf());
    EXPECT_FALSE(panel->openButton->activeSelf());
    EXPECT_FLOAT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_FALSE(controller->joystick->gameObject()->activeSelf());
    StepSeconds(0.5f);
    EXPECT_NEAR(controller->transform()->position().z, z, 0.2f);
    // Changed while the run is stopped, so closing has to resume at the new 9 and not at a speed
    // remembered from the moment of opening.
    panel->OnCameraMoveSpeedChange(9.0f);
    Tap("CloseButton");
    EXPECT_FALSE(panel->cheatWindow->activeSelf());
    EXPECT_TRUE(panel->openButton->activeSelf());
    EXPECT_FLOAT_EQ(controller->pathSpeed(), 9.0f);
    EXPECT_TRUE(controller->joystick->gameObject()->activeSelf());
}

TEST_F(CheatScreenTest, ClosingWhereTheArcherStoodLeavesItStanding) {
    Boot();
    // The opposite start to the test above: the path is at rest, and closing has to restore that
    // state instead of starting a run.
    ASSERT_FLOAT_EQ(controller->pathSpeed(), 0.0f);  // the start screen
    Tap("OpenButton");
    Tap("CloseButton");
    EXPECT_FLOAT_EQ(controller->pathSpeed(), 0.0f);
    EXPECT_FALSE(controller->joystick->gameObject()->activeSelf());
    // The start screen still being there shows that neither tap on the panel was also taken as the
    // tap that starts the level.
    EXPECT_TRUE(GameUI::Instance()->_startScreen->gameObject()->activeInHierarchy());
}

}  // namespace
