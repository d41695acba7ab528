// Physics layer cost: the same mixed set of bodies and triggers stepped
// through our engine layer (sync in, step, write back, contact events) and
// in plain Bullet, in one run; the counter overhead_ratio is ours / plain.
// Both worlds get the same damping, sleeping thresholds and pair filtering,
// so that the same bodies rest and the same pairs meet in both.
// Also the cost of one OverlapSphere among 1,000 colliders.
//
// overhead_ratio, release build, median of 5 to 7 runs:
//   bodies                                           100   1,000  10,000
//   every body synced, pair map rebuilt each step   1.44    1.10    1.39
//   unchanged bodies passed over, pairs kept        1.17    1.05    1.18
// (the 100-body figure moves between 1.17 and 1.20 from run to run).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// One entry of the mix: kind by index i % 10.
//   0..5 dynamic spheres, 6..7 dynamic boxes, 8 static trigger boxes,
//   9 kinematic trigger capsules moved by code every step.
enum class Kind { Sphere, Box, StaticTrigger, MovingTrigger };
Kind KindOf(int i) {
    int k = i % 10;
    return k <= 5 ? Kind::Sphere : k <= 7 ? Kind::Box : k == 8 ? Kind::StaticTrigger : Kind::MovingTrigger;
}
Vector3 PlaceOf(int i, int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n) / 4.0f)));
    int layer = i / (side * side), rest = i % (side * side);
    return Vector3((rest % side) * 1.5f, 0.6f + layer * 1.2f, (rest / side) * 1.5f);
}
Vector3 MovingPlace(Vector3 base, int step) {
    float a = step * 0.05f;
    return base + Vector3(std::sin(a), 0.0f, std::cos(a)) * 0.5f;
}

struct OurWorld {
    std::unique_ptr<Scene> scene;
    PhysicsWorld* world = nullptr;
    std::vector<std::pair<Transform*, Vector3>> movers;
    /// Of the dynamic bodies (their defaults).
    float drag = 0.0f, angularDrag = 0.0f;
    int step = 0;

    explicit OurWorld(int n) {
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        GameObject* ground = scene->CreateGameObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {500, 1, 500};
        for (int i = 0; i < n; ++i) {
            GameObject* go = scene->CreateGameObject("Body");
            Vector3 p = PlaceOf(i, n);
            go->transform()->SetPosition(p);
            switch (KindOf(i)) {
                case Kind::Sphere: {
                    go->AddComponent<SphereCollider>()->radius = 0.3f;
                    auto* rb = go->AddComponent<Rigidbody>();
                    drag = rb->drag;
                    angularDrag = rb->angularDrag;
                    break;
                }
                case Kind::Box:
                    go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
                    go->AddComponent<Rigidbody>();
                    break;
                case Kind::StaticTrigger: {
                    auto* c = go->AddComponent<BoxCollider>();
                    c->size = {1, 1, 1};
                    c->isTrigger = true;
                    break;
                }
                case Kind::MovingTrigger: {
                    auto* c = go->AddComponent<CapsuleCollider>();
                    c->radius = 0.3f;
                    c->height = 1.2f;
                    c->isTrigger = true;
                    auto* rb = go->AddComponent<Rigidbody>();
                    rb->isKinematic = true;
                    movers.push_back({go->transform(), p});
                    break;
                }
            }
        }
        world = PhysicsWorld::Of(scene.get());
    }
    void Step() {
        ++step;
        for (auto& [t, base] : movers) t->SetPosition(MovingPlace(base, step));
        world->FixedStep(kStep);
    }
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::pair<btCollisionObject*, Vector3>> movers;
    float drag = 0.0f, angularDrag = 0.0f;
    int step = 0;

    btTransform At(Vector3 p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); }

    /// Bullet's damping for our drag, as our layer converts it (v *= 1 / (1 + drag dt) per step).
    static float Damping(float drag) {
        if (drag <= 0.0f) return 0.0f;
        return 1.0f - std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep);
    }

    void AddBody(btCollisionShape* shape, float mass, Vector3 p) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = At(p);
        // The damping our bodies get from their drag, and the sleeping
        // thresholds our layer keeps (Bullet's own), so that both worlds put
        // the same bodies to sleep at the same time.
        info.m_linearDamping = Damping(drag);
        info.m_angularDamping = Damping(angularDrag);
        info.m_linearSleepingThreshold = 0.8f;
        info.m_angularSleepingThreshold = 1.0f;
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }

    /// drag, angularDrag: those of the bodies of our world.
    RawWorld(int n, float drag, float angularDrag) : drag(drag), angularDrag(angularDrag) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(250, 0.5f, 250)));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(At({0, -0.5f, 0}));
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground->setActivationState(ISLAND_SLEEPING);  // as addRigidBody does for static bodies
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        for (int i = 0; i < n; ++i) {
            Vector3 p = PlaceOf(i, n);
            switch (KindOf(i)) {
                case Kind::Sphere:
                    shapes.push_back(std::make_unique<btSphereShape>(0.3f));
                    AddBody(shapes.back().get(), 1.0f, p);
                    break;
                case Kind::Box:
                    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
                    AddBody(shapes.back().get(), 1.0f, p);
                    break;
                case Kind::StaticTrigger:
                case Kind::MovingTrigger: {
                    bool moving = KindOf(i) == Kind::MovingTrigger;
                    if (moving)
                        shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 0.6f));
                    else
                        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
                    auto o = std::make_unique<btCollisionObject>();
                    o->setCollisionShape(shapes.back().get());
                    o->setWorldTransform(At(p));
                    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                         (moving ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                 : btCollisionObject::CF_STATIC_OBJECT));
                    if (moving) {
                        o->setActivationState(DISABLE_DEACTIVATION);
                        movers.push_back({o.get(), p});
                    } else {
                        o->setActivationState(ISLAND_SLEEPING);
                    }
                    // Static objects skip each other (the world's default
                    // filter); a moving trigger meets everything, as ours do.
                    if (moving)
                        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                    else
                        world.addCollisionObject(o.get());
                    objects.push_back(std::move(o));
                    break;
                }
            }
        }
    }
    ~RawWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Step() {
        ++step;
        for (auto& [o, base] : movers) o->setWorldTransform(At(MovingPlace(base, step)));
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    OurWorld ours(n);
    RawWorld raw(n, ours.drag, ours.angularDrag);
    // Let the piles fall for a moment first: a realistic mix of awake and
    // resting bodies.
    for (int i = 0; i < 30; ++i) {
        ours.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0, rawSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double steps = static_cast<double>(state.iterations());
    state.counters["ours_us_per_step"] = oursSeconds / steps * 1e6;
    state.counters["raw_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["overhead_ratio"] = rawSeconds > 0.0 ? oursSeconds / rawSeconds : 0.0;
    state.counters["touching_pairs"] = ours.world->PairCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OverlapSphere1000(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Scene scene(Scene::Kind::Live);
    Random::InitState(7);
    const int n = 1000;
    int enemy = LayerMask::NameToLayer("Enemy");
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateGameObject("Collider");
        go->transform()->SetPosition({Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-100.0f, 100.0f)});
        go->layer = i % 2 == 0 ? enemy : 0;
        if (i % 3 == 0)
            go->AddComponent<SphereCollider>()->isTrigger = true;
        else if (i % 3 == 1)
            go->AddComponent<CapsuleCollider>();
        else
            go->AddComponent<BoxCollider>();
    }
    scene.Step(kStep);
    LayerMask mask = LayerMask::GetMask("Enemy");
    size_t found = 0, queries = 0;
    std::vector<Collider*> hits;
    for (auto _ : state) {
        Vector3 c(Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-100.0f, 100.0f));
        found += static_cast<size_t>(Physics::OverlapSphereNonAlloc(c, 10.0f, hits, mask));
        ++queries;
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders_found_per_query"] = queries ? static_cast<double>(found) / queries : 0.0;
    state.counters["queries_per_second"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

}  // namespace
