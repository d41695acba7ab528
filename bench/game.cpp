// Whole frames of the game as a player meets it (figures: docs/performance.md):
//  - BM_BotFrame: the autoplay bot's look at the screen before each frame
//    beside the frame it plays, in CPU time per frame and as a ratio.
//  - BM_GameplayFrameDrawn: a frame of a played level drawn at the phone's
//    size: draw calls in all and of the 2D layer (HUD, screens, the bars over
//    the figures), and the CPU time of the frame's step and drawing.
//  - BM_TimeToFirstFrame: the program started as a player's shell starts it,
//    from its start to its exit after writing its first frame (a fresh
//    process each time, wall time); FW_BENCH_APP names another build's
//    program to compare.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "render/Renderer.h"
#include "AllocationCount.h"
#include "BenchContext.h"
#include "GameRun.h"

extern char** environ;

namespace {

/// CPU time of this thread, in microseconds.
double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

/// The bot plays level 2 from the start screen (it taps play itself); after
/// 5 s of the level the next 600 frames are measured, the bot's part and the
/// game's part apart.
void BM_BotFrame(benchmark::State& state) {
    BenchDataDir data(2);
    {
        Scene scene;
        if (!BootGameOrSkip(state, scene, data)) return;
        AutoplayBot bot;
        PlayFrames(scene, bot, BenchFrames(360));
        double botUs = 0, gameUs = 0;
        long botAllocations = 0;
        for (auto _ : state) {
            const double t0 = ThreadCpuMicros();
            const long before = g_allocations.load(std::memory_order_relaxed);
            bot.BeforeFrame(scene);
            botAllocations += g_allocations.load(std::memory_order_relaxed) - before;
            const double t1 = ThreadCpuMicros();
            scene.Step(kGameFrame);
            const double t2 = ThreadCpuMicros();
            botUs += t1 - t0;
            gameUs += t2 - t1;
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["bot_us_per_frame"] = botUs / n;
        state.counters["game_us_per_frame"] = gameUs / n;
        state.counters["bot_per_game"] = gameUs > 0 ? botUs / gameUs : 0.0;
        state.counters["bot_allocs_per_frame"] = static_cast<double>(botAllocations) / n;
    }
    EndGame();
}
BENCHMARK(BM_BotFrame)->Iterations(BenchFrames(600))->Unit(benchmark::kMicrosecond);

/// Level 2 played by the bot, drawn every frame at the phone's portrait
/// size (390×844) after 5 s of play; the 600 frames measured cover the fight
/// with the level's first enemies.
void BM_GameplayFrameDrawn(benchmark::State& state) {
    BenchDataDir data(2);
    OffscreenContext& ctx = BenchContext();
    if (!ctx.ok()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    {
        Scene scene;
        if (!BootGameOrSkip(state, scene, data)) return;
        Renderer renderer;
        if (!renderer.Init()) {
            state.SkipWithError("the renderer cannot start");
            return;
        }
        AutoplayBot bot;
        for (int i = 0; i < BenchFrames(360); ++i) {
            bot.BeforeFrame(scene);
            scene.Step(kGameFrame);
            ctx.Bind();
            renderer.Render(&scene, ctx.width(), ctx.height());
        }
        glFinish();
        long drawCalls = 0, drawCalls2D = 0, most = 0, allocations = 0;
        double stepUs = 0, drawUs = 0;
        for (auto _ : state) {
            bot.BeforeFrame(scene);
            const double t0 = ThreadCpuMicros();
            scene.Step(kGameFrame);
            const double t1 = ThreadCpuMicros();
            const long before = g_allocations.load(std::memory_order_relaxed);
            ctx.Bind();
            renderer.Render(&scene, ctx.width(), ctx.height());
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            const double t2 = ThreadCpuMicros();
            // the GPU's work (llvmpipe's threads) is waited for outside the CPU figures
            glFinish();
            stepUs += t1 - t0;
            drawUs += t2 - t1;
            const FrameStats& s = renderer.stats();
            drawCalls += s.drawCalls;
            drawCalls2D += s.drawCalls2D;
            most = std::max<long>(most, s.drawCalls);
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
        state.counters["draw_calls_2d"] = static_cast<double>(drawCalls2D) / n;
        state.counters["draw_calls_most"] = static_cast<double>(most);
        state.counters["step_us"] = stepUs / n;
        state.counters["draw_cpu_us"] = drawUs / n;
        state.counters["draw_allocs_per_frame"] = static_cast<double>(allocations) / n;
    }
    EndGame();
}
BENCHMARK(BM_GameplayFrameDrawn)->Iterations(BenchFrames(600))->Unit(benchmark::kMicrosecond);

std::string AppProgram() {
    if (const char* p = std::getenv("FW_BENCH_APP")) return p;
    return FW_BENCH_APP;
}

/// Runs the program with these arguments, its output thrown away; the
/// exit code, or -1 when it could not run. cpuUs gets its CPU time.
int Run(const std::vector<std::string>& args, double& cpuUs) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// `fletchway --headless --frames 1 --capture DIR`: boot, the first frame
/// stepped, drawn and written as a PNG, exit.
void BM_TimeToFirstFrame(benchmark::State& state) {
    BenchDataDir data(2);
    const std::string program = AppProgram();
    const std::string shots = data.dir + "/shots";
    double cpuUs = 0;
    for (auto _ : state) {
        double us = 0;
        const int code = Run({program, "--headless", "--seed", "1", "--frames", "1", "--data-dir", data.dir + "/data",
                              "--capture", shots},
                             us);
        cpuUs += us;
        if (code != 0 || !std::filesystem::exists(shots + "/frame_000001.png")) {
            state.SkipWithError(("the program did not write its first frame: " + program).c_str());
            return;
        }
    }
    state.counters["cpu_ms"] = cpuUs / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimeToFirstFrame)->Iterations(BenchFrames(10))->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
