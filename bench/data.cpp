// Templates: loading + parsing a 500-object template against instantiating
// it, per object. The ratio says how much a cached template saves per copy.
// And a template nested far deeper than the depth limit: the time per level
// of the file stays flat from 1,000 to 100,000 levels (loading is linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace {

class BenchUnit : public Behaviour {
public:
    int level = 1;
    float speed = 1.0f;
    std::string label;
    Vector3 offset;
    Ref<Transform> target;
    std::vector<float> weights;
};

constexpr int kObjects = 500;  // root + 499 children in groups of ten

// Writes a template of kObjects objects, each with a unit whose reference
// points at its group's first object, into a fresh folder; returns it.
std::string WriteTemplate() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/fw_bench_data_" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/Templates");
    std::ofstream out(dir + "/Templates/Big.json");
    out << "{ \"name\": \"Big\", \"children\": [\n";
    int made = 1;
    for (int g = 0; made < kObjects; ++g) {
        if (g) out << ",\n";
        out << "{ \"id\": \"g" << g << "\", \"name\": \"Group " << g << "\", \"position\": [" << g << ", 0, 0], "
            << "\"components\": [ { \"type\": \"BenchUnit\", \"level\": " << g << ", \"target\": \"#g" << g
            << "\" } ], \"children\": [";
        ++made;
        for (int k = 0; k < 9 && made < kObjects; ++k, ++made) {
            if (k) out << ", ";
            out << "{ \"name\": \"Item\", \"rotation\": [0, " << k * 10 << ", 0], \"components\": [ { \"type\": "
                << "\"BenchUnit\", \"label\": \"item\", \"speed\": 2.5, \"offset\": [1, 2, 3], \"target\": \"#g" << g
                << "\", \"weights\": [0.5, 0.25] } ] }";
        }
        out << "] }";
    }
    out << "\n] }\n";
    return dir;
}

struct Folder {
    std::string dir = WriteTemplate();
    Folder() {
        Debug::SetConsoleEnabled(false);
        Resources::SetAssetsDir(dir);
    }
    ~Folder() {
        Resources::UnloadAll();
        std::filesystem::remove_all(dir);
    }
};

void PerObject(benchmark::State& state) {
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadAndParse(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        Resources::UnloadAll();
        benchmark::DoNotOptimize(Resources::Load("Templates/Big"));
    }
    PerObject(state);
}
BENCHMARK(BM_LoadAndParse)->Unit(benchmark::kMicrosecond);

void BM_Instantiate(benchmark::State& state) {
    Folder folder;
    Scene scene;
    GameObject* big = Resources::Load("Templates/Big");
    for (auto _ : state) {
        GameObject* copy = Instantiate(big);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    PerObject(state);
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

// A file of levels objects, each the only child of the one before.
void BM_LoadDeepTemplate(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Folder folder;
    {
        std::ofstream out(folder.dir + "/Templates/Deep.json");
        for (int i = 1; i < levels; ++i) out << R"({"name": "L", "children": [)";
        out << R"({"name": "Leaf"})";
        for (int i = 1; i < levels; ++i) out << "]}";
    }
    Resources::SetAssetsDir(folder.dir);
    for (auto _ : state) {
        Resources::UnloadAll();
        benchmark::DoNotOptimize(Resources::Load("Templates/Deep"));
    }
    state.counters["ns_per_level"] = benchmark::Counter(static_cast<double>(state.iterations()) * levels,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadDeepTemplate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

FW_REFLECT(BenchUnit) {
    type.Field("level", &BenchUnit::level)
        .Field("speed", &BenchUnit::speed)
        .Field("label", &BenchUnit::label)
        .Field("offset", &BenchUnit::offset)
        .Field("target", &BenchUnit::target)
        .Field("weights", &BenchUnit::weights);
}
