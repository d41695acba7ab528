// The damage numbers and the hit flash of a volley: the main scene with
// level 1 on its start screen (so that the run itself adds nothing), a volley
// of hits on the level's enemies (health changes as the combat code raises
// them) each frame, then the frame itself. Reports the
// allocations of a volley frame against those of a quiet frame (the pooled
// numbers and flashes should add none once warm) and the numbers on screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentData.h"
#include "game/characters/EnemyCharacter.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/core/LevelController.h"
#include "game/ui/GameUI.h"
#include "game/ui/UI_DamageNumbers.h"
#include "AllocationCount.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_VolleyOfNumbers(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    PersistentData::SetPath("");
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    Scene scene(Scene::Kind::Live);
    if (!Resources::LoadScene("scenes/Main", scene)) {
        state.SkipWithError("the main scene is missing");
        return;
    }
    for (int i = 0; i < 90; ++i) scene.Step(kFrame);
    const LevelController* level = GameCore::Instance()->CurrentLevel.Get();
    std::vector<EnemyCharacter*> enemies;
    if (level) level->gameObject()->GetComponentsInChildren<EnemyCharacter>(enemies);
    const UI_DamageNumbers* numbers = GameUI::Instance()->gameObject()->GetComponentInChildren<UI_DamageNumbers>();
    if (enemies.empty() || !numbers) {
        state.SkipWithError("no enemies or no damage-number layer");
        return;
    }
    const int volley = static_cast<int>(state.range(0));
    auto shoot = [&] {
        for (int i = 0; i < volley; ++i) {
            CharacterData::HealthChange c;
            c.data = enemies[static_cast<size_t>(i) % enemies.size()]->characterData();
            c.amount = -(7 + i);
            c.critical = i % 4 == 0;
            c.element = static_cast<DamageType>(i % kDamageTypeCount);
            CharacterData::OnAnyHealthChange.Invoke(c);
        }
    };
    // warm: every pooled text and flash slot used once
    for (int i = 0; i < 60; ++i) {
        shoot();
        scene.Step(kFrame);
    }
    long quiet = 0;
    for (int i = 0; i < 60; ++i) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        scene.Step(kFrame);
        quiet += g_allocations.load(std::memory_order_relaxed) - before;
    }
    long allocations = 0;
    int shown = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        shoot();
        scene.Step(kFrame);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        shown += numbers->shownCount();
    }
    state.counters["allocs_per_volley_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_quiet_frame"] = double(quiet) / 60.0;
    state.counters["numbers_shown"] = benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VolleyOfNumbers)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
