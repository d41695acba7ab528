// What belongs to one game: a game changes it, and the next live scene
// starts with the defaults again, without anyone resetting it by hand.
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

namespace {

// One row of the suite. The test asks isClean of the fixture's scene before and after change, then
// of two newly made scenes, so isClean must leave the state it looks at as it found it.
struct GameStateCase {
    // Also becomes the last part of the test's name, so it must be unique among the rows and hold
    // only letters, digits and underscores, as googletest demands.
    const char* name;
    /// Changes the state during a game in scene.
    std::function<void(Scene& scene)> change;
    /// True when the state reads as in a new game (checked in a fresh scene).
    std::function<bool(Scene& fresh)> isClean;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// GameStateCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const GameStateCase& c, std::ostream* os) { *os << c.name; }

class FreshScene : public SceneFixture, public ::testing::WithParamInterface<GameStateCase> {};

TEST_P(FreshScene, StartsWithTheDefaultsAfterAGameChangedThem) {
    const GameStateCase& c = GetParam();
    // An assertion rather than an expectation: if the state is not at its defaults here, the later
    // checks say nothing about the row's change.
    ASSERT_TRUE(c.isClean(*scene)) << "clean at the start";
    c.change(*scene);
    // The change has to last through whole frames, not only at the moment it is made.
    StepFrames(2);
    // Guards against a change that has no effect, which would let the checks below pass without
    // proving anything.
    ASSERT_FALSE(c.isClean(*scene)) << "the change shows";

    // The old game is still there while the new one starts: the harder case.
    {
        // Lives only to the end of this block, so it is gone again before the next scene is made.
        Scene fresh(Scene::Kind::Live);
        EXPECT_TRUE(c.isClean(fresh)) << "beside the old game";
    }
    // The old scene has to go before the next one is built; otherwise this would repeat the check
    // above.
    scene.reset();
    Scene fresh(Scene::Kind::Live);
    EXPECT_TRUE(c.isClean(fresh)) << "after it";
}

// Takes the scene as an argument because the rows below are plain lambdas with no fixture behind
// them.
GameObject* Make(Scene& s, const char* name) { return s.CreateGameObject(name); }

INSTANTIATE_TEST_SUITE_P(
    State, FreshScene,
    ::testing::Values(
        GameStateCase{"Gravity", [](Scene&) { Physics::gravity = Vector3(0, 0, 5); },
                      [](Scene&) { return Physics::gravity == Vector3(0, -9.81f, 0); }},
        GameStateCase{"QueriesHitTriggers", [](Scene&) { Physics::queriesHitTriggers = false; },
                      [](Scene&) { return Physics::queriesHitTriggers; }},
        GameStateCase{"LayerCollisionMatrix", [](Scene&) { Physics::IgnoreLayerCollision(1, 2); },
                      [](Scene&) { return !Physics::GetIgnoreLayerCollision(1, 2); }},
        GameStateCase{"LayerNames", [](Scene&) { LayerMask::SetLayerName(12, "Water"); },
                      [](Scene&) { return LayerMask::NameToLayer("Water") == -1; }},
        GameStateCase{"ColliderCreationOrder",
                      [](Scene& s) {
                          // After these, a probe in the same scene must no longer read 1, while
                          // one in a new scene must.
                          for (int i = 0; i < 3; ++i) Make(s, "c")->AddComponent<SphereCollider>();
                      },
                      [](Scene& s) {
                          // the first collider of a game is the first one
                          auto* c = Make(s, "probe")->AddComponent<SphereCollider>();
                          // Read before the object is destroyed, since c dangles after that.
                          bool first = c->creationOrder() == 1;
                          // Removed at once, so that asking leaves no probe collider behind in the
                          // scene.
                          Object::DestroyImmediate(c->gameObject());
                          return first;
                      }},
        GameStateCase{"FixedTimeStep", [](Scene&) { Time::fixedDeltaTime = 0.02f; },
                      [](Scene&) { return Time::fixedDeltaTime == 1.0f / 60.0f; }},
        GameStateCase{"TimeScaleAndClock", [](Scene&) { Time::timeScale = 0.5f; },
                      [](Scene&) { return Time::timeScale == 1.0f && Time::frameCount == 0 && Time::time == 0.0f; }},
        GameStateCase{"MaximumDeltaTime", [](Scene&) { Time::maximumDeltaTime = 1.0f; },
                      [](Scene&) { return Time::maximumDeltaTime == 1.0f / 3.0f; }},
        GameStateCase{"Pointer", [](Scene&) { Input::SetPointer(true, {10, 20}); },
                      [](Scene&) { return !Input::GetMouseButton(0) && Input::mousePosition() == Vector3(); }},
        GameStateCase{"RenderSettings", [](Scene&) { RenderSettings::fogStartDistance = 1.0f; },
                      [](Scene&) { return RenderSettings::fogStartDistance == 35.0f; }},
        GameStateCase{"Renderers",
                      [](Scene& s) {
                          // The object stays in the old scene, which is still alive during the
                          // first check, so a new scene must hide it and not merely outlive it.
                          GameObject* go = Make(s, "r");
                          go->AddComponent<MeshRenderer>();
                          go->AddComponent<SpriteRenderer>();
                          go->AddComponent<BlobShadow>();
                          go->AddComponent<ParticleSystem>();
                      },
                      [](Scene&) {
                          // One leftover of any of the four kinds is enough to fail the row.
                          return MeshRenderer::Active().empty() && SpriteRenderer::Active().empty() &&
                                 BlobShadow::Active().empty() && ParticleSystem::Active().empty();
                      }},
        GameStateCase{"CameraAndLight",
                      [](Scene& s) {
                          // Both main() lookups take no scene, so they must stop answering with
                          // the old game's objects once a new live scene exists.
                          Make(s, "camera")->AddComponent<Camera>();
                          Make(s, "sun")->AddComponent<Light>();
                      },
                      [](Scene&) { return Camera::main() == nullptr && Light::main() == nullptr; }}),
    [](const ::testing::TestParamInfo<GameStateCase>& info) { return std::string(info.param.name); });

}  // namespace
