#include <cstdio>
#include <ctime>

#include "app/AppOptions.h"
#include "app/AssetCheck.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "engine/core/Debug.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/storage/PersistentData.h"

int main(int argc, char** argv) {
    AppOptions options;
    int code = ParseAppOptions(argc, argv, options);
    if (code >= 0) return code;

    if (!options.logFile.empty() && !Debug::AddFileSink(options.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    if (!options.assetsDir.empty()) Resources::SetAssetsDir(options.assetsDir);
    if (options.checkAssets) return RunAssetCheck();

    // Progress, preferences and analytics logs go to --data-dir when given.
    PersistentData::SetPath(options.dataDir);
    InstallDesktopServices();
    Random::InitState(options.seedGiven ? options.seed : static_cast<uint64_t>(std::time(nullptr)));

    if (!options.headless) {
        // The windowed shell is not built yet; run the same loop headless.
        Debug::Log("No window shell in this build; running headless");
    }
    return RunHeadless(options);
}
