#pragma once
// The game as a player meets it, for the benchmarks of whole frames: the
// main scene and data from assets/, booted at a stored level in a fresh
// data directory, the level started either by the play button's call or by
// the autoplay bot's tap.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "game/core/GameCore.h"

inline constexpr float kGameFrame = 1.0f / 60.0f;

/// n frames, or a handful in the benchmarks' smoke run beside the tests
/// (FW_BENCH_SHORT set), which only proves that they run.
inline int BenchFrames(int n) { return std::getenv("FW_BENCH_SHORT") ? std::min(n, 3) : n; }

/// A fresh data directory holding a progress record at that level; removed
/// with the object.
struct BenchDataDir {
    std::string dir;
    explicit BenchDataDir(int level) {
        char name[] = "/tmp/fw-bench-game-XXXXXX";
        if (!mkdtemp(name)) return;
        dir = name;
        const std::string data = dir + "/data";
        FileSystem::CreateDirectories(data);
        FileSystem::ReplaceAllText(data + "/USER_DATA.json", Format(R"({{"level":{0}}})", level));
    }
    ~BenchDataDir() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

/// Boots the main scene at the phone's portrait size with the random
/// generator at seed 1, as `fletchway --headless --seed 1` does; false when
/// it cannot be booted.
inline bool BootGame(Scene& scene, const BenchDataDir& data) {
    Debug::SetConsoleEnabled(false);
    PersistentData::SetPath(data.dir);
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    Random::InitState(1);
    Screen::width = 390;
    Screen::height = 844;
    return !data.dir.empty() && Resources::LoadScene("scenes/Main", scene) && GameCore::Instance();
}

/// frames frames of play with the bot looking before each, as the
/// warm-up before the measured frames.
template <class Bot>
void PlayFrames(Scene& scene, Bot& bot, int frames) {
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame(scene);
        scene.Step(kGameFrame);
    }
}

/// BootGame, with the benchmark skipped when the scene cannot be booted.
inline bool BootGameOrSkip(benchmark::State& state, Scene& scene, const BenchDataDir& data) {
    if (BootGame(scene, data)) return true;
    state.SkipWithError("the main scene cannot be booted");
    return false;
}

/// What the benchmark program leaves behind for the next one.
inline void EndGame() {
    Resources::UnloadAll();
    PersistentData::SetPath("");
}
