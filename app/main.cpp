#include <cstdio>
#include <ctime>

#include "app/AppOptions.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"

int main(int argc, char** argv) {
    AppOptions options;
    int code = ParseAppOptions(argc, argv, options);
    if (code >= 0) return code;

    if (!options.logFile.empty() && !Debug::AddFileSink(options.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    Random::InitState(options.seedGiven ? options.seed : static_cast<uint64_t>(std::time(nullptr)));

    if (!options.headless) {
        if (!options.captureDir.empty()) Debug::Log("--capture works with --headless only; ignored");
        return RunDesktop(options);
    }
    return RunHeadless(options);
}
