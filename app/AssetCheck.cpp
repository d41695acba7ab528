#include "app/AssetCheck.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/data/AssetChecker.h"

int RunAssetCheck() {
    AssetCheckResult r = CheckAssets();
    for (const DataProblem& p : r.problems) std::printf("%s\n", ToText(p).c_str());
    if (!r.problems.empty()) {
        std::printf("check-assets: %zu problem(s) in %s (%d files)\n", r.problems.size(), Resources::AssetsDir().c_str(),
                    r.files);
        return 1;
    }
    std::printf("check-assets: %d files in %s, no problems\n", r.files, Resources::AssetsDir().c_str());
    return 0;
}
