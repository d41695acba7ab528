// Headless capture as `fletchway --headless --autoplay --capture DIR` runs
// it: level 2 played by the bot, every frame stepped, drawn at 390×844 and
// written as a PNG file. Reports captured frames per second (wall time,
// everything included: the game's step, the drawing, reading the pixels
// back and the files) and two checks as 1 or 0: the same frame written
// twice gives the same bytes, and a written file read back gives exactly
// the pixels drawn (figures: docs/performance.md).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "engine/core/Time.h"
#include "platform/headless/HeadlessCapture.h"
#include "render/ImageIO.h"
#include "render/OffscreenContext.h"
#include "GameRun.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_CaptureFrame(benchmark::State& state) {
    BenchDataDir data(2);
    {
        Scene scene;
        if (!BootGameOrSkip(state, scene, data)) return;
        HeadlessCapture capture;
        const std::string shots = data.dir + "/shots";
        if (!capture.Open(shots, 1, 390, 844)) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        AutoplayBot bot;
        PlayFrames(scene, bot, BenchFrames(360));
        for (auto _ : state) {
            bot.BeforeFrame(scene);
            scene.Step(kGameFrame);
            capture.AfterFrame(scene);
        }
        capture.Finish();
        state.SetItemsProcessed(state.iterations());
        state.counters["frames_written"] = capture.framesWritten();

        // the checks, on the frame the run ended at
        const std::string a = data.dir + "/a.png", b = data.dir + "/b.png";
        const bool wrote = capture.WriteFrame(scene, a) && capture.WriteFrame(scene, b) && capture.Finish();
        const std::vector<char> bytesA = Bytes(a), bytesB = Bytes(b);
        state.counters["same_bytes"] = wrote && !bytesA.empty() && bytesA == bytesB;
        std::vector<uint8_t> drawn;
        capture.context()->ReadPixels(drawn);
        const ImageData read = ImageIO::ReadPng(a);
        state.counters["exact_pixels"] = wrote && read.pixels == drawn;
        state.counters["png_kib"] = static_cast<double>(bytesA.size()) / 1024.0;
    }
    EndGame();
}
BENCHMARK(BM_CaptureFrame)->Iterations(BenchFrames(600))->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
