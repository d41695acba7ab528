// A frame of combat: the archer template firing volleys of pooled arrows
// that pass through a crowd of 100 goblin templates charging and clubbing
// it, with hit effects from the effect pool. Reports the time per frame,
// the arrows in flight and the heap allocations per frame once the fight
// is steady (a steady frame should make none: projectiles and effects are
// pooled, a hit's record lives on the stack), and apart from those the
// allocations Bullet makes through its own hook.
//
// One steady frame, release build, after 10 s of the fight (medians of 8
// runs on a shared machine, where times move by about 0.2 ms):
//                                        before    after
//   allocations (operator new)            8,537        0
//   Bullet's own allocations                512      504
//   time per frame                       3.5 ms   3.3 ms
// Before, nearly all came from delivering contact events (two lists for
// each side of each event) and from the event list given up every step;
// the rest from pooled arrows switched on again (new physics proxies, the
// lists of the activation walk, the records and frame of a shot sequence)
// and from the effect queues' deques. The fight needs its 10 s: in its first
// seconds each arrow's list of the figures it pierced still grows to the
// most it meets. What Bullet still allocates is its own: contact manifolds and
// collision algorithms beyond its pools of 4,096 (about 490 a frame; the
// arrows among goblins of eight parts each make more near pairs than that)
// and the broadphase proxy and tree nodes of each arrow put back into the
// world (about 12).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/player/GameCamera.h"
#include "engine/scene/Scene.h"
#include "game/characters/EnemyCharacter.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "AllocationCount.h"

namespace {
/// Bullet allocates through its own hook, not operator new: counted apart.
std::atomic<long> g_bulletAllocations{0};
void* BulletAlloc(size_t n) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
// Both go to malloc and free, so that blocks made before this runs are
// freed as usual.
[[maybe_unused]] const bool kBulletCounted = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Health enough that nobody falls during the measurement (the fight stays steady).
constexpr int kEndlessHealth = 1000000000;

struct Battlefield {
    ProjectileManager* pool = nullptr;
    PlayerCharacter* archer = nullptr;
    std::vector<EnemyCharacter*> goblins;

    int ArrowsInFlight() const {
        int n = 0;
        for (const Ref<Projectile>& p : pool->projectiles()) n += p && p->gameObject()->activeSelf();
        return n;
    }
};

/// The scene pieces combat talks to, the archer at the origin facing +z and
/// enemies goblins in rows ahead of it. arrowsPerVolley arrows leave every
/// 0.1 s and fly 50 units at 25 units/s through everything they meet.
bool Build(Battlefield& b, int enemies, int arrowsPerVolley) {
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Projectile"), LayerMask::NameToLayer("Projectile"));
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 20});
    ground->AddComponent<BoxCollider>()->size = Vector3(80, 1, 80);

    auto* settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    GameSettings::PlayerParameters& p = settings->playerParameters;
    p.projectileForwardLevel = arrowsPerVolley;
    p.projectileSpeed = 25.0f;
    p.weaponRate = 0.1f;
    p.projectilePenetrationLevel = 1000;
    p.criticalChance = 5.0f;
    p.criticalDamage = 50.0f;

    GameObject* effects = GameObject::Create("VFXManager");
    effects->SetActive(false);
    effects->AddComponent<VFXManager>()->VFXData = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
    effects->SetActive(true);

    GameObject* poolObject = GameObject::Create("ProjectileManager");
    poolObject->SetActive(false);
    b.pool = poolObject->AddComponent<ProjectileManager>();
    b.pool->poolSize = 12 * arrowsPerVolley + 50;
    b.pool->projectileTemplate = Resources::Load<Projectile>("Templates/Projectiles/Arrow");
    poolObject->SetActive(true);
    if (!b.pool->projectileTemplate) return false;

    // The game's camera, as in the main scene: the figures' bars turn to it.
    GameObject::Create("GameCamera")->AddComponent<GameCamera>();

    GameObject* manager = GameObject::Create("PlayerManager");
    auto* controller = GameObject::Create("PlayerController", manager->transform())->AddComponent<PlayerController>();
    manager->AddComponent<PlayerManager>()->PlayerController = controller;

    const GameObject* archerTemplate = Resources::Load("Templates/Characters/Archer");
    const GameObject* goblinTemplate = Resources::Load("Templates/Characters/Goblin");
    if (!archerTemplate || !goblinTemplate) return false;
    b.archer = Instantiate(archerTemplate, Vector3::zero(), Quaternion::identity())->GetComponent<PlayerCharacter>();
    if (!b.archer || !b.archer->characterData()) return false;
    b.archer->AttackEnabled = arrowsPerVolley > 0;
    b.archer->fovRadius = 40.0f;
    b.archer->characterData()->IncreaseHealth(kEndlessHealth);
    controller->character = b.archer;
    for (int i = 0; i < enemies; ++i) {
        const Vector3 at(static_cast<float>(i % 10) * 1.6f - 7.2f, 0.0f, 8.0f + static_cast<float>(i / 10) * 2.0f);
        GameObject* go = Instantiate(goblinTemplate, at, Quaternion::Euler({0, 180, 0}));
        auto* goblin = go->GetComponent<EnemyCharacter>();
        if (!goblin || !goblin->characterData()) return false;
        goblin->characterData()->IncreaseHealth(kEndlessHealth);
        goblin->fovRadius = 40.0f;
        b.goblins.push_back(goblin);
    }
    return true;
}

void BM_CombatFrame(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    Battlefield b;
    const int enemies = static_cast<int>(state.range(0));
    // 10 volleys a second, each arrow 2 s in the air: 20 volleys in flight.
    const int arrowsPerVolley = static_cast<int>(state.range(1)) / 20;
    if (!Build(b, enemies, arrowsPerVolley)) {
        state.SkipWithError("the archer, goblin or arrow template is missing");
        return;
    }
    // The goblins charge and surround the archer; the pool fills up, and
    // every arrow flies a few times (each one's list of figures hit grows
    // to the most it pierces). A thousand need longer: their rear ranks
    // reach the archer only after half a minute, and each first blow on it
    // starts one more glide of its bar, so the list of glides grows through
    // that half minute.
    for (int i = 0; i < (enemies >= 1000 ? 40 : 10) * 60; ++i) scene.Step(kFrame);
    long allocations = 0, bulletAllocations = 0;
    long arrows = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        const long bulletBefore = g_bulletAllocations.load(std::memory_order_relaxed);
        scene.Step(kFrame);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        bulletAllocations += g_bulletAllocations.load(std::memory_order_relaxed) - bulletBefore;
        state.PauseTiming();
        arrows += b.ArrowsInFlight();
        state.ResumeTiming();
    }
    int standing = 0;
    for (const EnemyCharacter* g : b.goblins) standing += !g->isDead && g->gameObject()->activeSelf();
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs_per_frame"] =
        benchmark::Counter(double(bulletAllocations), benchmark::Counter::kAvgIterations);
    state.counters["arrows_in_flight"] = benchmark::Counter(double(arrows), benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = standing;
    state.counters["pool_size"] = static_cast<double>(b.pool->projectiles().size());
    state.counters["time_per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * enemies,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The fight of the figures above, then 10, 100 and 1000 goblins with and
// without the 500 arrows: the cost per enemy stays flat when the cost grows
// linearly with their number.
BENCHMARK(BM_CombatFrame)
    ->Args({100, 500})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10, 500})
    ->Args({1000, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

/// The game's own side of a hit, without the physics that finds it: the
/// bow's weapon data turns a hit into damage (critical roll, the wielder's
/// share, the rally of the crowd on the first hit) on the goblins in turn,
/// ten hits a frame, the frames stepped between them as in a fight (so that
/// what a hit starts, the glide of a health bar, runs and ends). The counts
/// cover the hits and the frames; the time is the hits' alone.
void BM_HitResolution(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene;
    Battlefield b;
    if (!Build(b, 100, 1)) {
        state.SkipWithError("the archer, goblin or arrow template is missing");
        return;
    }
    scene.Step(kFrame);
    WeaponController* bow = b.archer->weaponController.Get();
    Weapon* weapon = bow ? bow->weapon.Get() : nullptr;
    if (!weapon) {
        state.SkipWithError("the archer has no bow");
        return;
    }
    b.archer->AttackEnabled = false;  // only the hits below
    constexpr int kHitsPerFrame = 10;
    const int hits = static_cast<int>(state.range(0));
    size_t next = 0;
    bool timing = false;
    auto hitAndStep = [&] {
        for (int i = 0; i < hits; ++i) {
            weapon->Attack(b.goblins[next++ % b.goblins.size()]);
            if ((i + 1) % kHitsPerFrame != 0) continue;
            if (timing) state.PauseTiming();
            scene.Step(kFrame);
            if (timing) state.ResumeTiming();
        }
    };
    for (EnemyCharacter* g : b.goblins) weapon->Attack(g);  // first hits: every goblin takes the archer on
    // the pools of what hits start grow to the most alive at once (each
    // hit starts a glide of the goblin's bar; a bar's list of running
    // glides reaches its most after some twenty hits on it)
    for (int warm = 0; warm < 16; ++warm) hitAndStep();
    long allocations = 0;
    timing = true;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        hitAndStep();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_hit"] =
        benchmark::Counter(double(allocations) / hits, benchmark::Counter::kAvgIterations);
    state.counters["ns_per_hit"] = benchmark::Counter(static_cast<double>(state.iterations()) * hits,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitResolution)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
