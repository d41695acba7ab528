// The gates, traps and chest authored into the game's level templates: each
// stands on the road it belongs to, facing along it, before the finish; the
// road runs into the boss arena and the ground reaches past both.
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/path/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/core/LevelController.h"
#include "game/level/BossArea.h"
#include "game/level/ChestController.h"
#include "game/level/PowerUpGate.h"
#include "game/level/PowerUpGateController.h"
#include "game/level/Trap.h"
#include "game/ui/CharacterBar.h"
#include "tests/support/SceneFixture.h"

namespace {

/// Half the width of the road the levels draw along their path.
constexpr float kRoadHalfWidth = 3.0f;
/// Levels of the campaign.
constexpr int kLevels = 21;

// Reads the level templates as loaded, without copying them into the scene, so the positions
// checked are the authored ones and no Awake has drawn gates or moved anything.
class LevelContentTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Resources::UnloadAll();
    }

    /// The nearest place on the path to a point, on the ground plane.
    struct Nearest {
        // Signed by side: for a path running along +z, a point towards +x gives a positive value,
        // so the checks take the absolute value.
        float sideways;
        Vector3 direction;
    };
    static Nearest NearestOnPath(const SplinePath* path, Vector3 point) {
        Nearest best{1e9f, Vector3::forward()};
        for (float d = 0.0f; d <= path->length(); d += 0.05f) {
            const SplinePath::Sample s = path->SampleAtDistance(d);
            // Height is dropped, so an object raised above the road measures the same as one lying
            // on it.
            const Vector3 off(point.x - s.position.x, 0.0f, point.z - s.position.z);
            if (off.magnitude() < std::fabs(best.sideways))
                best = {Vector3::Dot(off, Vector3::Cross(Vector3::up(), s.direction).normalized()), s.direction};
        }
        return best;
    }
};

TEST_F(LevelContentTest, GatesTrapsAndChestsStandOnTheRoadBeforeTheFinish) {
    for (int n = 1; n <= kLevels; ++n) {
        const std::string name = "Levels/Level_" + std::to_string(n);
        SCOPED_TRACE(name);
        const GameObject* level = Resources::Load(name);
        ASSERT_NE(level, nullptr);
        const LevelController* controller = level->GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr);
        const SplinePath* path = controller->levelPath.Get();
        ASSERT_NE(path, nullptr);
        const Transform* finish = level->transform()->Find("FinishLine");
        ASSERT_NE(finish, nullptr);
        const float kFinishZ = finish->position().z;

        const auto pairs = level->GetComponentsInChildren<PowerUpGateController>(true);
        EXPECT_GE(pairs.size(), 4u);
        for (const PowerUpGateController* pair : pairs) {
            const Vector3 at = pair->transform()->position();
            const Nearest place = NearestOnPath(path, at);
            EXPECT_LT(std::fabs(place.sideways), 0.2f) << "pair at z " << at.z;
            EXPECT_GT(Vector3::Dot(pair->transform()->forward(), place.direction), 0.995f) << "pair at z " << at.z;
            EXPECT_LT(at.z, kFinishZ - 3.0f);
            ASSERT_TRUE(pair->powerUpGate1 && pair->powerUpGate2);
            for (const PowerUpGate* gate : {pair->powerUpGate1.Get(), pair->powerUpGate2.Get()}) {
                const auto* box = gate->GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr);
                const float reach = std::fabs(NearestOnPath(path, gate->transform()->position()).sideways) + box->size.x * 0.5f;
                EXPECT_LE(reach, kRoadHalfWidth + 0.01f) << "gate at z " << at.z;
                EXPECT_TRUE(gate->_powerUpSpritesData);
            }
        }

        const auto traps = level->GetComponentsInChildren<Trap>(true);
        EXPECT_GE(traps.size(), 3u);
        for (const Trap* trap : traps) {
            const Vector3 at = trap->transform()->position();
            const auto* box = trap->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isTrigger);
            const float reach = std::fabs(NearestOnPath(path, at).sideways) + box->size.x * 0.5f;
            EXPECT_LE(reach, kRoadHalfWidth + 0.01f) << "trap at z " << at.z;
            EXPECT_LT(at.z, kFinishZ - 3.0f);
            EXPECT_GT(trap->level, 0);
        }

        const ChestController* chest = controller->chest.Get();
        EXPECT_EQ(chest == nullptr, controller->IsBossLevel);
        if (chest) {
            EXPECT_TRUE(chest->_characterBar);
            EXPECT_TRUE(chest->chest);
            EXPECT_GT(chest->transform()->position().z, kFinishZ);
        }

        // the road's end lies inside the boss arena (no strip of bare ground
        // between them); the ground runs on well past the road's end and the
        // arena, so no sky shows below the horizon at the end of the road
        const Vector3 roadEnd = path->SampleAtDistance(path->length()).position;
        const Vector3 furthest = controller->IsBossLevel ? controller->bossArea->transform()->position() : roadEnd;
        if (controller->IsBossLevel) {
            const BossArea* area = controller->bossArea.Get();
            EXPECT_LT(Vector3::Distance(roadEnd, area->transform()->position()), area->radius - 1.0f);
        }
        const Transform* ground = level->transform()->Find("Ground");
        ASSERT_NE(ground, nullptr);
        const float halfDepth = 5.0f * ground->localScale().z;  // the plane is 10 across
        EXPECT_GT(ground->position().z + halfDepth, furthest.z + 60.0f);
        EXPECT_LT(ground->position().z - halfDepth, -20.0f);
        EXPECT_LT(std::fabs(ground->position().x - furthest.x) + 30.0f, 5.0f * ground->localScale().x);
    }
}

}  // namespace
