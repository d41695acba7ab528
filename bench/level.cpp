// A real level's steady frame: the game's main scene and data from assets/,
// booted at a stored level, the level started as the play button does, and
// then the frames of its run (no bot, no finger on the screen: the path
// carries the archer, the enemies come and the bow shoots them). Reports the
// time and heap allocations per frame over the same 600 frames (10 s of the
// level) in every run, so that two builds compare side by side (figures:
// docs/performance.md). FW_BENCH_ASSETS names another assets folder: an
// older build (bench/build-before.sh) then plays today's level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "game/core/GameCore.h"
#include "AllocationCount.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// One measured frame (its own function, so that a profiler can count it
/// alone: valgrind --tool=callgrind --toggle-collect='*SteadyFrame*').
[[gnu::noinline]] void SteadyFrame(Scene& scene) { scene.Step(kFrame); }

/// A fresh data directory holding a progress record at that level.
std::string DataDirAt(int level) {
    char dir[] = "/tmp/fw-bench-level-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string data = std::string(dir) + "/data";
    FileSystem::CreateDirectories(data);
    FileSystem::ReplaceAllText(data + "/USER_DATA.json", Format(R"({{"level":{0}}})", level));
    return dir;
}

void BM_LevelFrame(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    const std::string dir = DataDirAt(static_cast<int>(state.range(0)));
    PersistentData::SetPath(dir);
    const char* assets = std::getenv("FW_BENCH_ASSETS");
    Resources::SetAssetsDir(assets && *assets ? std::string(assets) : Resources::DefaultAssetsDir());
    Random::InitState(1);
    long allocations = 0;
    {
        Scene scene;
        if (dir.empty() || !Resources::LoadScene("scenes/Main", scene) || !GameCore::Instance()) {
            state.SkipWithError("the main scene cannot be booted");
            return;
        }
        for (int i = 0; i < 2; ++i) scene.Step(kFrame);
        GameCore::Instance()->StartLevel();
        // the start's screens fade and the first enemies come into view
        for (int i = 0; i < 60; ++i) scene.Step(kFrame);
        for (auto _ : state) {
            const long before = g_allocations.load(std::memory_order_relaxed);
            SteadyFrame(scene);
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    Resources::UnloadAll();
    PersistentData::SetPath("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)->Arg(2)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
