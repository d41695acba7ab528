// Frame-loop cost: one frame over many objects with an empty Update, and
// resuming many waiting timed sequences. Reported per object.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace {

// Seconds per item as a rate counter (shown in ns).
benchmark::Counter PerItem(const benchmark::State& state, int items) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * items,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class EmptyUpdate : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class NoHooks : public Behaviour {};

class Waiter : public Behaviour {
public:
    Coroutine EveryFrame() {
        for (;;) co_await NextFrame();
    }
    Coroutine Sleeping() {
        for (;;) co_await WaitForSeconds(1e6f);
    }
};

// One frame over n objects each carrying a B; reported per object.
template <class B>
void FrameOver(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateGameObject("o")->AddComponent<B>();
    scene.Step(1.0f / 60.0f);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.counters["ns_per_object"] = PerItem(state, n);
}

void BM_FrameEmptyUpdate(benchmark::State& state) { FrameOver<EmptyUpdate>(state); }
BENCHMARK(BM_FrameEmptyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Behaviours that override no per-frame hook never join the hook lists.
void BM_FrameNoHooks(benchmark::State& state) { FrameOver<NoHooks>(state); }
BENCHMARK(BM_FrameNoHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeSequences(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
        w->StartCoroutine(state.range(1) ? w->EveryFrame() : w->Sleeping());
    }
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.counters["ns_per_sequence"] = PerItem(state, n);
}
// second argument: 1 = every sequence resumes each frame, 0 = all keep waiting
BENCHMARK(BM_ResumeSequences)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
