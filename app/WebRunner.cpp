#include "app/WebRunner.h"

#include <memory>
#include <string>

#include "app/Boot.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentData.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/web/WebHapticBackend.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShell.h"
#include "platform/web/WebStorage.h"
#include "render/Font.h"

namespace {

template <class T>
bool Shown(const Ref<T>& screen) {
    // An unset screen counts as hidden, as does one whose own object is on under an inactive
    // parent.
    T* s = screen.Get();
    return s && s->gameObject()->activeInHierarchy();
}

/// The screen in front: the end screens over the others; the upgrade panel
/// shows with the start screen.
const char* ShownScreen(GameUI* ui) {
    if (!ui) return "none";
    if (Shown(ui->_winScreen)) return "win";
    if (Shown(ui->_loseScreen)) return "lose";
    if (Shown(ui->_startScreen)) return "start";
    if (Shown(ui->_gameScreen)) return "game";
    // Reached only when the four above are hidden, so start and upgrade together report "start".
    if (Shown(ui->_upgradeScreen)) return "upgrade";
    return "none";
}

const char* ControlName(ControlType type) {
    switch (type) {
        case ControlType::Slide: return "slide";
        case ControlType::Circular: return "circular";
        case ControlType::Joystick: return "joystick";
        case ControlType::Tap: return "tap";
    }
    return "none";
}

void PublishGameState() {
    WebGameState state;
    if (GameData* data = GameData::Instance()) {
        state.level = data->Level();
        state.money = data->Money();
        state.startLevel = data->PlayerStartLevel();
    }
    GameUI* ui = GameUI::Instance();
    state.screen = ShownScreen(ui);
    if (ui) {
        UI_TransitionScreen* t = ui->_transitionScreen.Get();
        state.transition = t && t->gameObject()->activeInHierarchy() && t->alpha() > 0.0f;
        state.held = ui->paused();
    }
    if (PlayerManager* players = PlayerManager::Instance()) {
        PlayerController* controller = players->PlayerController.Get();
        if (controller) state.control = ControlName(controller->controlType());
        PlayerCharacter* archer = controller ? controller->character.Get() : nullptr;
        if (archer) {
            state.hasArcher = true;
            state.archerDead = archer->isDead;
            state.archer = archer->transform()->position();
            state.archerOnPath = archer->transform()->localPosition();
        }
    }
    WebPage::Publish(state);
}

}  // namespace

void InstallWebServices() {
    // first: a store that cannot be trusted refuses every write after it
    WebStorage::Install([] {
        if (GameData* data = GameData::Instance()) data->SaveUserData();
    });
    Analytics::UseFileSinks(PersistentData::path());
    Haptics::SetBackend(std::make_unique<WebHapticBackend>());
}

int RunWeb(const AppOptions& options) {
    Font::SetSearchDirectory(std::string(kWebAssetsDir) + "/fonts");
    auto scene = std::make_unique<Scene>(Scene::Kind::Live);
    if (!BootGameScene(*scene, options)) {
        WebPage::ReportStartFailure("The game's data could not be read. Reload the page to try again.");
        return 1;
    }
    WebSettings settings;
    settings.onOpen = [] {
        // sounds are optional: without Web Audio they are dropped
        if (auto al = OpenALAudioBackend::Create()) Audio::SetBackend(std::move(al));
    };
    settings.afterFrame = PublishGameState;
    // every change of the progress is saved as it happens; the pause saves
    // the record once more (a save the store refused gets another chance)
    // and the shell then copies the stored files to the database
    settings.onPause = [] {
        if (GameData* data = GameData::Instance()) data->SaveUserData();
    };
    if (!WebShell::Start(std::move(scene), std::move(settings))) {
        WebPage::ReportStartFailure("This browser cannot draw the game (WebGL 2 did not start).");
        return 1;
    }
    return 0;
}
