#include <cstdio>
#include <ctime>

#include "app/AppOptions.h"
#include "app/AssetCheck.h"
#include "app/PlatformServices.h"
#include "app/Recording.h"
#include "app/SoundRender.h"
#include "engine/core/Debug.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/storage/PersistentData.h"
#ifdef __EMSCRIPTEN__
#include "app/WebRunner.h"
#include "platform/web/WebStorage.h"
#else
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#endif

int main(int argc, char** argv) {
    AppOptions options;
    int code = ParseAppOptions(argc, argv, options);
    if (code >= 0) return code;
    if (options.buildIdentity) {
        std::printf("%s\n", Recording::BuildIdentity().c_str());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page preloads the assets and mounts the stored folder (web-pre.js).
    if (options.assetsDir.empty()) options.assetsDir = kWebAssetsDir;
    if (options.dataDir.empty()) options.dataDir = WebStorage::kDataDir;
#endif

    if (!options.logFile.empty() && !Debug::AddFileSink(options.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    if (!options.assetsDir.empty()) Resources::SetAssetsDir(options.assetsDir);
    if (options.checkAssets) return RunAssetCheck();
    if (!options.renderSounds.empty()) return RenderSounds(options.renderSounds);

    // Progress, preferences and analytics logs go to --data-dir when given.
    PersistentData::SetPath(options.dataDir);
    // Without --seed the clock picks one; it is the only thing the clock
    // decides, and a recording keeps it.
    if (!options.seedGiven && options.replayFile.empty()) {
        options.seed = static_cast<uint64_t>(std::time(nullptr));
        Debug::Log(Format("Random seed {0} (from the clock; --seed {0} plays the same)", options.seed));
    }
    Random::InitState(options.seed);
#ifdef __EMSCRIPTEN__
    InstallWebServices();
    return RunWeb(options);
#else
    InstallDesktopServices();
    if (!options.headless) {
        if (!options.captureDir.empty()) Debug::Log("--capture works with --headless only; ignored");
        return RunDesktop(options);
    }
    return RunHeadless(options);
#endif
}
