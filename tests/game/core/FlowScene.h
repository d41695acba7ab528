/*
 * Builds a small main scene in code for tests of the game flow: core, data, settings, screens,
 * camera, input and player, wired together under one inactive root. A test first writes any stored
 * progress, then calls BuildScene, which switches the root on, and then steps frames so that the
 * first level loads. The fixture's pointers give direct access to the parts, and the small readers
 * turn screens, texts and the level object into values a test can compare.
 */
#pragma once
#include "engine/data/Resources.h"
#include "engine/path/PathFollower.h"
#include "engine/ui/VirtualJoystick.h"
#include "engine/scene/GameObject.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelController.h"
#include "game/core/MainCore.h"
#include "game/core/PlayerManager.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_LevelProgressBar.h"
#include "tests/game/GameFixture.h"

/// The long-lived objects of the main scene, built in code with the values
/// the tests need, and activated together as the scene is when it loads.
class FlowFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetAssetsDir(std::string(FW_SOURCE_DIR) + "/tests/game/assets");
    }
    void TearDown() override {
        // Resources keeps its folder and loaded assets in static state that outlives a test. Both
        // are reset here, or a later test would go on reading from the test assets.
        GameFixture::TearDown();
        Resources::UnloadAll();
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }

    /// Builds the scene; stored progress (if any) must be written before.
    void BuildScene() {
        GameObject* root = Create("Main");
        // The root stays off while children are added, so no component starts before the
        // references it needs are in place.
        root->SetActive(false);
        auto child = [&](const char* name) { return GameObject::Create(name, root->transform()); };

        child("MainCore")->AddComponent<MainCore>();
        data = child("GameData")->AddComponent<GameData>();
        settings = child("GameSettings")->AddComponent<GameSettings>();
        // Tests lean on these numbers: a raised projectileForwardLevel must come back to 1 with
        // the next level, and moveSpeed 7.5 is the path speed expected once a level starts.
        settings->playerParameters.controlSpeed = 8;
        settings->playerParameters.projectileForwardLevel = 1;
        settings->playerParameters.weaponRate = 0.5f;
        settings->cameraParameters.moveSpeed = 7.5f;

        GameObject* uiRoot = child("GameUI");
        ui = uiRoot->AddComponent<GameUI>();
        auto screen = [&](const char* name) { return GameObject::Create(name, uiRoot->transform()); };
        ui->_startScreen = screen("Start")->AddComponent<UI_StartSceen>();
        ui->_upgradeScreen = screen("Upgrade")->AddComponent<UI_UpgradeScreen>();
        ui->_moneyScreen = screen("Money")->AddComponent<UI_MoneyScreen>();
        ui->_winScreen = screen("Win")->AddComponent<UI_WinScreen>();
        ui->_loseScreen = screen("Lose")->AddComponent<UI_LoseScreen>();
        ui->_gameScreen = screen("Game")->AddComponent<UI_GameScreen>();
        ui->_transitionScreen = screen("Transition")->AddComponent<UI_TransitionScreen>();
        // the widgets the screens write to
        auto label = [&](Behaviour* owner) {
            // Each label sits on its own child object, so hiding the screen hides the text without
            // changing the label's own active flag.
            return GameObject::Create("Text", owner->transform())->AddComponent<Text>();
        };
        ui->_moneyScreen->moneyText = label(ui->_moneyScreen.Get());
        ui->_gameScreen->levelNumberText = label(ui->_gameScreen.Get());
        ui->_upgradeScreen->levelUpgradePrice = label(ui->_upgradeScreen.Get());
        GameObject* bar = GameObject::Create("Bar", ui->_gameScreen->transform());
        ui->_gameScreen->levelProgressBar = bar->AddComponent<UI_LevelProgressBar>();
        GameObject* fill = GameObject::Create("Fill", bar->transform());
        // ProgressFill reads the anchored position through this transform, so the fill needs one.
        fill->AddComponent<RectTransform>();
        ui->_gameScreen->levelProgressBar->_levelBarFill = fill->AddComponent<Image>();
        ui->_transitionScreen->_transitionCanvasGroup = ui->_transitionScreen->gameObject()->AddComponent<CanvasGroup>();

        camera = child("Camera")->AddComponent<GameCamera>();
        // Starts as true on purpose: a test that finds it false after boot then knows that the
        // flow code switched it off.
        camera->Follow = true;
        input = child("Input")->AddComponent<GameInput>();
        GameObject* pmObject = child("PlayerManager");
        playerManager = pmObject->AddComponent<PlayerManager>();
        GameObject* pcObject = GameObject::Create("PlayerController", pmObject->transform());
        player = pcObject->AddComponent<PlayerController>();
        player->_pathFollower = pcObject->AddComponent<PathFollower>();
        player->joystick = GameObject::Create("Joystick", pcObject->transform())->AddComponent<VirtualJoystick>();
        playerManager->PlayerController = player;

        // The fixture and GameCore refer to the same enemy set, so an enemy that a test adds here
        // is seen by the core.
        enemies = AssetRef<EnabledEnemiesDataSO>(std::make_shared<EnabledEnemiesDataSO>());
        GameObject* coreObject = child("GameCore");
        coreObject->SetActive(false);
        core = coreObject->AddComponent<GameCore>();
        core->_playerManager = playerManager;
        core->enabledEnemiesDataSO = enemies;
        coreObject->SetActive(true);

        // Everything is wired by now. Stored progress is read during this activation, which is why
        // a file written later would come too late.
        root->SetActive(true);
    }

    // Looks at the screen's own flag and not at its parents, so it reports what the flow code last
    // set on that screen.
    bool Visible(Behaviour* screen) const { return screen->gameObject()->activeSelf(); }
    std::string LevelText() const { return ui->_gameScreen->levelNumberText->text; }
    std::string MoneyText() const { return ui->_moneyScreen->moneyText->text; }
    /// Where the progress bar's fill is (anchored position).
    Vector2 ProgressFill() const {
        // Progress 0 puts the fill at (-590, 0).
        return ui->_gameScreen->levelProgressBar->_levelBarFill->rectTransform()->anchoredPosition;
    }
    /// The loaded level's object (null before a load).
    GameObject* LevelObject() const { return core->CurrentLevel ? core->CurrentLevel->gameObject() : nullptr; }
    /// Whether the loaded level shows its tutorial hint.
    bool TutorialShown() const {
        // A missing level and a level without a child named "Tutorial" both count as not shown, so
        // a test that expects false should also check that a level is loaded.
        Transform* t = LevelObject() ? LevelObject()->transform()->Find("Tutorial") : nullptr;
        return t && t->gameObject()->activeSelf();
    }
    /// Level objects alive in the scene (by their LevelController).
    size_t LevelCount() const { return scene->FindObjectsOfType<LevelController>(true).size(); }

    // Filled in by BuildScene and null before it. They point into the current scene: a test that
    // replaces `scene` has to call BuildScene again before it uses them.
    GameData* data = nullptr;
    GameSettings* settings = nullptr;
    GameUI* ui = nullptr;
    GameCamera* camera = nullptr;
    GameInput* input = nullptr;
    PlayerManager* playerManager = nullptr;
    PlayerController* player = nullptr;
    GameCore* core = nullptr;
    AssetRef<EnabledEnemiesDataSO> enemies;
};
