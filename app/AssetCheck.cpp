#include "app/AssetCheck.h"

#include <cstdio>

#include "app/HeadlessRunner.h"
#include "engine/core/Debug.h"
#include "engine/data/AssetChecker.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/FileSystem.h"
#include "game/core/LevelController.h"

namespace {

// Stored level numbers 1 to 21 each play their own template (22 and on go
// round again); a missing or broken one sends the player back to level 1.
constexpr int kCampaignLevels = 21;

// One problem per level number whose template cannot be played.
void CheckLevels(AssetCheckResult& r) {
    for (int n = 1; n <= kCampaignLevels; ++n) {
        const std::string name = "Levels/Level_" + std::to_string(n);
        const std::string file = name + ".json";
        const std::string fallback = " (the game would send a player of level " + std::to_string(n) + " back to level 1)";
        if (!Resources::Exists(name)) {
            r.problems.push_back({file, "$", "level " + std::to_string(n) + " has no template" + fallback});
            continue;
        }
        const GameObject* level = Resources::Load(name);
        if (!level) {
            r.problems.push_back({file, "$", "level " + std::to_string(n) + " cannot be loaded" + fallback});
            continue;
        }
        const LevelController* controller = level->GetComponent<LevelController>();
        if (!controller) {
            r.problems.push_back({file, "$.components", "level " + std::to_string(n) + " has no LevelController on its root"});
        } else if (!controller->levelPath) {
            r.problems.push_back({file, "$.components", "level " + std::to_string(n) + " has no path (levelPath)"});
        }
    }
}

}  // namespace

int RunAssetCheck() {
    AssetCheckResult r = CheckAssets();
    // the game boots from the main scene: a folder without it cannot be played
    if (FileSystem::DirectoryExists(Resources::AssetsDir()) && !Resources::Exists(kMainScene))
        r.problems.push_back(
            {std::string(kMainScene) + ".json", "$", "the main scene is missing: the game cannot start from this folder"});
    if (FileSystem::DirectoryExists(Resources::AssetsDir())) CheckLevels(r);
    for (const DataProblem& p : r.problems) std::printf("%s\n", ToText(p).c_str());
    if (!r.problems.empty()) {
        std::printf("check-assets: %zu problem(s) in %s (%d files)\n", r.problems.size(), Resources::AssetsDir().c_str(),
                    r.files);
        return 1;
    }
    std::printf("check-assets: %d files in %s, no problems\n", r.files, Resources::AssetsDir().c_str());
    return 0;
}
