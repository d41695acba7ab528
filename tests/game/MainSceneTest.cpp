/*
 * Boots the real main scene and drives it mostly by direct calls on GameCore and the screens, not
 * by touches. SetUp loads the scene and steps one frame before it looks up GameCore, and the tests
 * then read the results from the UI singletons, the saved file and the recorders. Replacing a
 * level takes time, so the tests that restart or move on step 0.35 s before they look at the new
 * one.
 */
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "game/core/Quensa.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelController.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/core/PlayerManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_TapCue.h"
#include "game/vfx/VFXManager.h"
#include "tests/game/MainSceneFixture.h"

namespace {
/// The game's own main scene and level data, booted headless.
class MainSceneTest : public MainSceneFixture {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use core without
    // checking it for null.
    void SetUp() override {
        MainSceneFixture::SetUp();
        ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
        StepFrames(1);
        core = GameCore::Instance();
        ASSERT_NE(core, nullptr);
    }
    std::string LevelName() const { return core->CurrentLevel ? core->CurrentLevel->gameObject()->name : "<none>"; }
    bool Shown(Behaviour* b) const { return b && b->gameObject()->activeSelf(); }

    GameCore* core = nullptr;
};
}  // namespace

TEST_F(MainSceneTest, BootsToTheStartScreenWithLevelOneLoaded) {
    EXPECT_EQ(LevelName(), "Level_1");
    GameUI* ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Shown(ui->_startScreen.Get()));
    EXPECT_TRUE(Shown(ui->_moneyScreen.Get()));
    EXPECT_FALSE(Shown(ui->_gameScreen.Get()));
    PlayerController* controller = PlayerManager::Instance()->PlayerController;
    ASSERT_TRUE(controller->character);
    // the archer is the authored figure, placed on the controller
    Transform* figure = controller->character->transform();
    EXPECT_EQ(figure->name(), "Archer");
    EXPECT_EQ(figure->parent(), controller->transform());
    EXPECT_EQ(figure->localPosition(), Vector3::zero());
    EXPECT_NE(figure->Find("Hips/Torso/ArmL/ForearmL/Bow"), nullptr);
    // The effect pool was built from the table.
    EXPECT_TRUE(VFXManager::PlayVFX(VFXType::Blast_Money, Vector3(0, 1, 0)));
    // The message after << is evaluated only when the check fails, so lines[0] is never read from
    // an empty log.
    EXPECT_TRUE(log->lines.empty()) << log->lines[0];
}

TEST_F(MainSceneTest, StartWinNextLevel) {
    core->StartLevel();
    GameData* data = GameData::Instance();
    EXPECT_EQ(data->Attempt(), 1);
    core->CurrentLevel->chest = nullptr;
    core->CurrentLevel->OnFinish();  // a chest-less level is won at the end of its path
    EXPECT_EQ(data->Level(), 2);
    EXPECT_TRUE(Shown(GameUI::Instance()->_winScreen.Get()));
    GameUI::Instance()->_winScreen->OnNextLevel();
    StepSeconds(0.35f);
    EXPECT_EQ(LevelName(), "Level_2");
    EXPECT_TRUE(Shown(GameUI::Instance()->_startScreen.Get()));
    EXPECT_EQ(GameUI::Instance()->_gameScreen->levelNumberText->text, "LEVEL 2");
    // The comma in the searched text closes the number: a saved level of 20 would not match.
    EXPECT_NE(ReadUserDataFile().find(R"("level":2,)"), std::string::npos);
    EXPECT_EQ(analytics->Of("social").back().Text("name"), "round_end");
}

TEST_F(MainSceneTest, StartLoseRestart) {
    core->StartLevel();
    core->LevelLose();
    EXPECT_TRUE(Shown(GameUI::Instance()->_loseScreen.Get()));
    GameUI::Instance()->_loseScreen->OnRestartLevel();
    StepSeconds(0.35f);
    EXPECT_EQ(LevelName(), "Level_1");
    EXPECT_EQ(GameData::Instance()->Level(), 1);
    // Losing keeps the level number but the second start counts as a new attempt, so Attempt goes
    // from 1 to 2 while Level stays 1. The path speed must also be back at its configured value.
    core->StartLevel();
    EXPECT_EQ(GameData::Instance()->Attempt(), 2);
    EXPECT_FLOAT_EQ(PlayerManager::Instance()->PlayerController->pathSpeed(),
                    GameSettings::Instance()->cameraParameters.moveSpeed);
}

TEST_F(MainSceneTest, ApiKeyComesFromTheSceneAndStaysOutOfTheFieldTable) {
    EXPECT_EQ(Quensa::EVENTS_API_KEY.size(), 20u);
    const TypeInfo* type = TypeRegistry::Find("Quensa");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("EVENTS_API_KEY");
    ASSERT_NE(field, nullptr);
    std::string read = "unchanged";
    Quensa* q = scene->FindObjectOfType<Quensa>();
    ASSERT_NE(q, nullptr);
    field->get(q, &read);
    EXPECT_EQ(read, "");
    const std::string empty;
    // The key is a static member shared by the whole class, so a write that went through the field
    // table would change it for everyone. The length is compared before and after to show that it
    // does not.
    field->set(q, &empty);  // a copy of the component keeps the key
    EXPECT_EQ(Quensa::EVENTS_API_KEY.size(), 20u);
}

namespace {

// A control may call the AudioManager directly or go through the UI_TapCue relay; one such binding
// anywhere in the list is enough.
bool BindsTheTapCue(const BindingList& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].method == "AudioManager.Tap" || list[i].method == "UI_TapCue.Tap") return true;
    return false;
}

}  // namespace

TEST_F(MainSceneTest, EveryButtonAndToggleOfTheSceneSoundsTheTapCue) {
    BootMainScene();
    int buttons = 0, toggles = 0;
    for (const Button* b : scene->FindObjectsOfType<Button>(true)) {
        ++buttons;
        EXPECT_TRUE(BindsTheTapCue(b->onClick)) << b->gameObject()->name;
    }
    for (const Toggle* t : scene->FindObjectsOfType<Toggle>(true)) {
        ++toggles;
        EXPECT_TRUE(BindsTheTapCue(t->onValueChanged)) << t->gameObject()->name;
    }
    // Without these lower bounds the loops above would pass on a scene in which they found no
    // controls at all.
    EXPECT_GT(buttons, 4);
    EXPECT_GT(toggles, 1);
    // The template screens' cue reaches the scene's AudioManager.
    auto* relay = scene->FindObjectOfType<UI_TapCue>(true);
    ASSERT_NE(relay, nullptr);
    // Only the difference counts, since booting the scene may already have played sounds.
    const size_t before = audio->plays.size();
    relay->Tap();
    EXPECT_EQ(audio->plays.size(), before + 1);
}

// A level's load raises its farther enemies' levels: that is set-up, not a
// level-up the player sees, so it makes no level-up sound (an enemy's
// level-up is silenced in the bank), while the archer's own still sounds.
TEST_F(MainSceneTest, ALevelsLoadMakesNoLevelUpSound) {
    // The stored level is changed while Level_1 is still loaded; the restart below is what brings
    // in Level_3.
    GameData::Instance()->SetLevel(3);
    core->StartLevel();
    core->LevelLose();
    // Taken after the loss, so the loop below looks only at sounds from the restart and the load.
    const size_t before = audio->plays.size();
    GameUI::Instance()->_loseScreen->OnRestartLevel();
    StepSeconds(0.35f);
    ASSERT_EQ(LevelName(), "Level_3");
    for (size_t i = before; i < audio->plays.size(); ++i) EXPECT_NE(audio->plays[i].clip, "Sounds/LevelUp");
    // The archer's level-up proves that the recorder does see this clip under this name, so the
    // loop above cannot pass merely because the name is wrong.
    PlayerManager::Instance()->IncreasePlayerStartLevel(1);
    ASSERT_FALSE(audio->plays.empty());
    EXPECT_EQ(audio->plays.back().clip, "Sounds/LevelUp");
}
