// Renderer cost for a crowd of 200 figures made of primitives (six parts
// each, a blob shadow each) plus a particle effect: draw calls and
// instances per frame, and how a frame's CPU time splits between the scene
// walk (Collect) and the GL submission (Submit).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "AllocationCount.h"
#include "BenchContext.h"

namespace {


// Position and scale are local, so a part given a figure's transform as parent moves with that
// figure, while a null parent leaves it at the scene's root, as the ground does. The colour goes
// into the part's own renderer, so parts that share a mesh can still differ in colour.
void Part(Scene& s, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale, Color c) {
    GameObject* go = s.CreateGameObject("part", parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = type;
    r->material.color = c;
}

// Everything is created straight in the given scene, which must outlive its use. Each figure adds
// six mesh parts and a shadow and the ground adds one part, so 200 figures give 1,201 mesh
// renderers.
void BuildCrowd(Scene& s, int figures) {
    GameObject* cam = s.CreateGameObject("cam");
    cam->transform()->SetPosition(Vector3(0, 9, -10));
    cam->transform()->SetEulerAngles(Vector3(30, 0, 0));
    cam->AddComponent<Camera>();
    s.CreateGameObject("sun")->AddComponent<Light>();
    Part(s, nullptr, PrimitiveType::Plane, {0, 0, 20}, {4, 1, 8}, {0.4f, 0.7f, 0.3f});
    // The fixed seed must come before the first draw from Random. It gives repeated runs the same
    // places and colours, so their figures can be compared.
    Random::InitState(1);
    for (int i = 0; i < figures; ++i) {
        GameObject* f = s.CreateGameObject("figure");
        f->transform()->SetPosition(Vector3(Random::Range(-6.0f, 6.0f), 0, Random::Range(0.0f, 40.0f)));
        // Drawn once per figure and used twice, for the torso and, scaled by 0.6, for the cone on
        // the head.
        Color body(Random::value(), Random::value(), Random::value());
        Transform* t = f->transform();
        Part(s, t, PrimitiveType::Capsule, {0, 0.9f, 0}, {0.7f, 0.45f, 0.5f}, body);
        Part(s, t, PrimitiveType::Sphere, {0, 1.65f, 0}, {0.55f, 0.55f, 0.55f}, {1, 0.8f, 0.6f});
        Part(s, t, PrimitiveType::Cone, {0, 2.05f, 0}, {0.6f, 0.45f, 0.6f}, body * 0.6f);
        Part(s, t, PrimitiveType::Cylinder, {-0.17f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, {0.3f, 0.25f, 0.35f});
        Part(s, t, PrimitiveType::Cylinder, {0.17f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, {0.3f, 0.25f, 0.35f});
        Part(s, t, PrimitiveType::Box, {0.45f, 1.0f, 0.15f}, {0.08f, 0.9f, 0.08f}, {0.55f, 0.35f, 0.15f});
        f->AddComponent<BlobShadow>();
    }
    GameObject* fx = s.CreateGameObject("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    // 200 particles a second that each live one second settle at about 200 alive.
    ps->rateOverTime = 200.0f;
    ps->startLifetime = MinMaxFloat(1.0f);
}

void BM_RenderCrowdFrame(benchmark::State& state) {
    if (!BenchContext().ok()) {
        // SkipWithError only marks the run as skipped and does not leave the function, so the
        // return is needed to keep the GL calls below from running without a context.
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    Scene scene(Scene::Kind::Live);
    BuildCrowd(scene, static_cast<int>(state.range(0)));
    // 60 steps of 1/60 s make one second, the lifetime of a particle, so emission and expiry
    // balance from here on.
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);  // let the effect fill up
    Renderer renderer;
    renderer.Init();
    BenchContext().Bind();
    renderer.Render(&scene, kBenchWidth, kBenchHeight);  // uploads meshes once
    // Waits for the uploads and the first frame, so that their GL work does not run on into the
    // measured frames.
    glFinish();

    using Clock = std::chrono::steady_clock;
    double walk = 0.0, submit = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        // The count is read before Collect and again after Submit, so only allocations between the
        // two are added. Relaxed order is enough, since only the difference of the numbers matters
        // and no other data depends on it.
        long before = g_allocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        // Collect has to come before Submit, which draws what was gathered. The scene is not
        // stepped inside the loop, so each iteration draws the same crowd and the same particles.
        renderer.Collect(&scene, kBenchWidth, kBenchHeight);
        auto t1 = Clock::now();
        renderer.Submit();
        auto t2 = Clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        // It still runs inside the benchmark loop, so the library's own time column includes this
        // wait, while walk and submit do not.
        glFinish();  // keep llvmpipe's queue from growing; not part of either share
        walk += std::chrono::duration<double>(t1 - t0).count();
        submit += std::chrono::duration<double>(t2 - t1).count();
    }
    const FrameStats& s = renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["mesh_instances"] = s.meshInstances;
    // The cast keeps the fraction: 10 instances in 4 draws give 2.5. A frame without draw calls
    // reports 0 instead of dividing by zero.
    state.counters["instances_per_draw"] = s.drawCalls ? double(s.instances) / s.drawCalls : 0.0;
    state.counters["triangles"] = s.triangles;
    state.counters["particles"] = s.particles;
    // kAvgIterations divides the total by the number of iterations, so 300 allocations over 100
    // frames show as 3.
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    // Share of the two timed parts only: 2 ms of walk and 6 ms of submit give 0.25.
    state.counters["walk_share"] = walk + submit > 0 ? walk / (walk + submit) : 0.0;
    state.counters["walk_us_per_frame"] = benchmark::Counter(walk * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["submit_us_per_frame"] = benchmark::Counter(submit * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderCrowdFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The CPU side of effects: 40 looping systems of 50 particles/s each,
// simulated for one frame (no GL involved).
void BM_ParticleSimulation(benchmark::State& state) {
    Scene scene(Scene::Kind::Live);
    // Plain pointers to components of the scene above, usable as long as it lives. They let the
    // loop reach the systems without going through a frame of the scene.
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 40; ++i) {
        auto* ps = scene.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 50.0f;
        // With lifetimes from 1 to 2 s, 1.5 s on average, 50 particles a second level off near 75
        // per system, or about 3,000 over all 40.
        ps->startLifetime = MinMaxFloat(1.0f, 2.0f);
        ps->gravityModifier = 0.5f;
        ps->colorOverLifetimeEnabled = true;
        ps->colorOverLifetime = Gradient({{Color::white(), 0}, {Color::red(), 1}}, {{1, 0}, {0, 1}});
        systems.push_back(ps);
    }
    // 180 steps are 3 s, longer than the longest lifetime of 2 s, so the first particles have
    // already expired when timing starts.
    for (int i = 0; i < 180; ++i) scene.Step(1.0f / 60.0f);  // warm: the particle counts level off
    long allocations = 0;
    int particles = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        // Calls Simulate directly instead of stepping the scene, which keeps the rest of the frame
        // loop out of the measurement.
        for (ParticleSystem* ps : systems) ps->Simulate(1.0f / 60.0f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    // Summed after the loop, so the counter shows the particles alive at the end of the run and
    // the counting is not timed.
    for (ParticleSystem* ps : systems) particles += ps->particleCount();
    state.counters["particles"] = particles;
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleSimulation)->Unit(benchmark::kMicrosecond);

}  // namespace
