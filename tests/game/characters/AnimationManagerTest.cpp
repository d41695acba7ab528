/*
 * Pins down two things about the animation manager: the static lookup keeps returning the instance
 * it found first until that one is destroyed, and the death curve stored in the main scene runs
 * from 0 to 1 without a flat stretch or a dip.
 */
#include "game/characters/AnimationManager.h"

#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "tests/game/GameFixture.h"

namespace {

using AnimationManagerTest = GameFixture;

TEST_F(AnimationManagerTest, InstanceIsFoundOnceAndFoundAgainAfterItIsGone) {
    EXPECT_EQ(AnimationManager::Instance(), nullptr);
    auto* first = Create("A")->AddComponent<AnimationManager>();
    EXPECT_EQ(AnimationManager::Instance(), first);
    auto* second = Create("B")->AddComponent<AnimationManager>();
    EXPECT_EQ(AnimationManager::Instance(), first);
    // A frame follows the destroy request before the lookup is repeated, and the second manager
    // takes over.
    Object::Destroy(first->gameObject());
    StepFrames(1);
    EXPECT_EQ(AnimationManager::Instance(), second);
}

TEST_F(AnimationManagerTest, MainSceneCurveSinksTheBodyFromNoneToAll) {
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
    AnimationManager* manager = AnimationManager::Instance();
    ASSERT_NE(manager, nullptr);
    const AnimationCurve& curve = manager->deathRemoveCurve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    // Strictly greater at each sample.
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) EXPECT_GT(curve.Evaluate(t), curve.Evaluate(t - 0.1f)) << t;
    Resources::UnloadAll();
}

}  // namespace
