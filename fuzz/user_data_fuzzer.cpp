// The progress file as the game boots with it: the bytes become
// USER_DATA.json, the progress store reads it when its object is enabled,
// then one save and one reload must give back exactly what was saved.
#include <cstdio>
#include <cstdlib>

#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameData.h"
#include "game/core/Quensa.h"
#include "game/core/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    FuzzWorld::ResetEngineState();
    world.PutUserData(data, size);

    Scene scene(Scene::Kind::Live);
    GameObject* holder = scene.CreateGameObject("GameData");
    holder->SetActive(false);
    auto* store = holder->AddComponent<GameData>();
    store->USER_DATA_VERSION = 1;
    holder->SetActive(true);  // reads the file

    const std::string loaded = store->userData.ToJsonText();
    if (!store->SaveUserData()) {
        std::fprintf(stderr, "the progress file could not be saved\n");
        std::abort();
    }
    SettingsUtils::LoadStatus status;
    std::optional<UserData> again = Quensa::GetUserData<UserData>(UserData::USER_DATA_KEY, &status);
    if (!again || status != SettingsUtils::LoadStatus::Ok) {
        std::fprintf(stderr, "the saved progress file does not read back\n");
        std::abort();
    }
    if (again->ToJsonText() != loaded) {
        std::fprintf(stderr, "saved %s\nread back %s\n", loaded.c_str(), again->ToJsonText().c_str());
        std::abort();
    }
    return 0;
}
