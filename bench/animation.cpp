// Figures in motion: the animator of the goblin template (two layers, the
// idle/run blend, footstep events) on many figures, alone and as a whole
// frame with their kinematic ragdoll limbs in the physics world. Reports
// time per figure and heap allocations per frame (a steady frame should make
// none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/characters/Character.h"
#include "game/player/GameCamera.h"
#include "AllocationCount.h"

namespace {

benchmark::Counter PerItem(const benchmark::State& state, int items) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * items,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// n goblins in a grid; odd ones run (footsteps), even ones blend by a move weight.
std::vector<Character*> Goblins(int n) {
    std::vector<Character*> out;
    GameObject* tmpl = Resources::Load("Templates/Characters/Goblin");
    if (!tmpl) return out;
    // The game's camera, as in the main scene: the figures' bars turn to it.
    GameObject::Create("GameCamera")->AddComponent<GameCamera>();
    for (int i = 0; i < n; ++i) {
        GameObject* go = Instantiate(tmpl, Vector3(static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f),
                                     Quaternion::identity());
        auto* c = go->GetComponent<Character>();
        c->EnableActions(false);  // an enemy without a target would stand idle: the benchmark drives it
        if (i % 2) {
            c->SetState(CharacterState::Run, false, false);
        } else {
            c->SetState(CharacterState::Run, true, false);
            c->SetMoveWeight(0.6f);
        }
        out.push_back(c);
    }
    return out;
}

void BM_AnimatorAdvance(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    std::vector<Character*> figures = Goblins(n);
    if (static_cast<int>(figures.size()) != n) {
        state.SkipWithError("no goblin template");
        return;
    }
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        for (Character* c : figures) c->animator()->Advance(1.0f / 60.0f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["ns_per_figure"] = PerItem(state, n);
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimatorAdvance)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FrameOfRunningFigures(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    if (static_cast<int>(Goblins(n).size()) != n) {
        state.SkipWithError("no goblin template");
        return;
    }
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        scene.Step(1.0f / 60.0f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["ns_per_figure"] = PerItem(state, n);
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameOfRunningFigures)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
