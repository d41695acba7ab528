#include <cstdio>
#include <ctime>

#include "app/AppOptions.h"
#include "app/AssetCheck.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Debug.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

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

    Random::InitState(options.seedGiven ? options.seed : static_cast<uint64_t>(std::time(nullptr)));

    if (!options.headless) {
        // The windowed shell is not built yet; run the same loop headless.
        Debug::Log("No window shell in this build; running headless");
    }
    return RunHeadless(options);
}
