/*
 * Runs CheckAssets, adds one rule of its own about the main scene, and turns the combined list
 * into lines on standard output and an exit status.
 */
#include "app/AssetCheck.h"

#include <cstdio>

#include "app/HeadlessRunner.h"
#include "engine/core/Debug.h"
#include "engine/data/AssetChecker.h"
#include "engine/storage/FileSystem.h"

int RunAssetCheck() {
    AssetCheckResult r = CheckAssets();
    // the game boots from the main scene: a folder without it cannot be played
    if (FileSystem::DirectoryExists(Resources::AssetsDir()) && !Resources::Exists(kMainScene))
        r.problems.push_back(
            {std::string(kMainScene) + ".json", "$", "the main scene is missing: the game cannot start from this folder"});
    // The main-scene entry is already in the list, so it is printed and counted like the others,
    // and is enough by itself to make the status 1.
    for (const DataProblem& p : r.problems) std::printf("%s\n", ToText(p).c_str());
    if (!r.problems.empty()) {
        std::printf("check-assets: %zu problem(s) in %s (%d files)\n", r.problems.size(), Resources::AssetsDir().c_str(),
                    r.files);
        return 1;
    }
    std::printf("check-assets: %d files in %s, no problems\n", r.files, Resources::AssetsDir().c_str());
    return 0;
}
