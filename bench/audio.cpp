// The game's sound at start-up: every sound definition and music loop of the
// assets, rendered from its data (what loading them does once),
// against the 50 ms the start may spend on it; and the bytes of samples that
// stay in memory, against 4 MB. Then one frame of mixing (1/60 s of stereo)
// with every voice busy and the music on, against the frame's 16.7 ms, and
// its heap allocations (a steady frame makes none); and a frame of each
// piece of music alone: its notes sequenced as it plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/data/Resources.h"

namespace {

// Every sound and loop the game has: each file of the Sounds and Music folders.
struct Definitions {
    std::vector<SoundDefinition*> sounds;
    std::vector<MusicDefinition*> music;
    size_t Bytes() const {
        size_t bytes = 0;
        for (const SoundDefinition* s : sounds) bytes += s->clip().samples.size() * sizeof(int16_t);
        for (const MusicDefinition* m : music) bytes += m->score().SampleBytes();
        return bytes;
    }
};

template <class T>
void LoadFolder(const char* folder, std::vector<T*>& out) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Resources::AssetsDir() + "/" + folder, ec)) {
        if (e.path().extension() != ".json") continue;
        if (auto a = Resources::LoadAsset<T>(std::string(folder) + "/" + e.path().stem().string())) out.push_back(a.Get());
    }
}

Definitions AllDefinitions() {
    Definitions d;
    LoadFolder("Sounds", d.sounds);
    LoadFolder("Music", d.music);
    return d;
}

void BM_RenderAllSounds(benchmark::State& state) {
    Definitions d = AllDefinitions();
    if (d.sounds.empty()) {
        state.SkipWithError("no sound bank");
        return;
    }
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (SoundDefinition* s : d.sounds) s->Render();
        for (MusicDefinition* m : d.music) m->Render();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["sounds"] = static_cast<double>(d.sounds.size());
    state.counters["loops"] = static_cast<double>(d.music.size());
    // 1 MB = 10^6 bytes, as the other figures of the game
    state.counters["MB"] = d.Bytes() / 1e6;
    state.counters["MB_of_budget"] = d.Bytes() / 4e6;
    state.counters["worst_ms"] = worst;
    state.counters["worst_of_50ms"] = worst / 50.0;
}
BENCHMARK(BM_RenderAllSounds)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MixFrame(benchmark::State& state) {
    Definitions d = AllDefinitions();
    if (d.sounds.empty() || d.music.empty()) {
        state.SkipWithError("no sound bank");
        return;
    }
    AudioMixer mixer(24);
    mixer.PlayMusic(d.music.front()->sharedScore(), 0.5f);
    std::vector<int16_t> out(2 * 735);
    PlayOptions o;
    size_t next = 0;
    long allocations = 0;
    for (auto _ : state) {
        // keep every voice busy: a new sound whenever one ends
        while (mixer.VoiceCount() < mixer.voiceLimit()) {
            const size_t i = next++;
            mixer.Play(d.sounds[i % d.sounds.size()]->sharedClip(), Vector3(float(i % 9), 0, 10), o);
        }
        mixer.NewFrame();
        const long before = g_allocations.load();
        mixer.Mix(out.data(), 735);
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.voiceLimit();
    state.counters["allocs_per_mix"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixFrame)->Unit(benchmark::kMicrosecond);

// One frame of every piece, each in a mixer of its own with no other
// sound: per piece, the cost of sequencing its notes while it plays.
void BM_MusicFrame(benchmark::State& state) {
    Definitions d = AllDefinitions();
    if (d.music.empty()) {
        state.SkipWithError("no music");
        return;
    }
    std::vector<std::unique_ptr<AudioMixer>> mixers;
    for (const MusicDefinition* m : d.music) {
        mixers.push_back(std::make_unique<AudioMixer>(24));
        mixers.back()->PlayMusic(m->sharedScore(), 0.5f);
    }
    std::vector<int16_t> out(2 * 735);
    for (auto _ : state)
        for (auto& m : mixers) {
            m->Mix(out.data(), 735);
            benchmark::DoNotOptimize(out.data());
        }
    state.counters["pieces"] = static_cast<double>(mixers.size());
    // seconds per piece and frame (the mixer's own work, limiter and all, included)
    state.counters["s_per_piece_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations() * mixers.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
