/*
 * Plays the effects of the game's real table and watches their particles frame by frame. The kinds
 * are split by whether they are attached: free-standing ones must end by themselves within a time
 * limit, attached ones must keep going under a moving character until deactivated. Both groups
 * must show particles and stay within one budget. The fixture loads the table and wakes a manager
 * with it, and the tests then use the manager's static calls.
 */
#include <functional>
#include <string>

#include "engine/data/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "tests/support/SceneFixture.h"

namespace {
/// The game's own effect table and templates in a live scene.
class VFXTemplatesTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The directory has to be set before the load below, which finds the table by a relative
        // path.
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
        table = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
        ASSERT_TRUE(table);
        ASSERT_EQ(table->Entries.size(), static_cast<size_t>(kVFXTypeCount));
        GameObject* go = Create("VFXManager");
        go->SetActive(false);
        manager = go->AddComponent<VFXManager>();
        manager->VFXData = table;
        go->SetActive(true);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Resources::UnloadAll();
    }

    /// Live particles in the copy and its children.
    static int Particles(const GameObject* go) {
        int n = 0;
        // A std::function, because the lambda calls itself by name to go down the tree; an object
        // with several particle systems has all of them counted.
        std::function<void(const Transform*)> walk = [&](const Transform* t) {
            for (auto& c : t->gameObject()->components())
                if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) n += ps->particleCount();
            for (const Transform* kid : t->children()) walk(kid);
        };
        walk(go->transform());
        return n;
    }

    AssetRef<VFXData> table;
    VFXManager* manager = nullptr;
};


/// Phones: no effect shows more than this many particles at once.
constexpr int kParticleBudget = 150;
}  // namespace

TEST_F(VFXTemplatesTest, FreeStandingEffectsPlayThenHideThemselvesAndPlayAgainOnTheirNextTurn) {
    for (int i = 0; i < kVFXTypeCount; ++i) {
        const VFXType type = static_cast<VFXType>(i);
        if (VFXTypeIsAttached(type)) continue;
        SCOPED_TRACE(VFXTypeName(type));
        // the level-up and power-up bursts are also attached for 1.5 s: the show fits that time
        const bool alsoAttached = type == VFXType::Buff_LevelUp || type == VFXType::Buff_PowerUp;
        // One frame of slack, since time is measured in whole frames and the end is noticed only
        // after a step.
        const float longest = alsoAttached ? 1.5f + kFrame : 2.0f + kFrame;

        auto vfx = VFXManager::PlayVFX(type, Vector3(3.0f, 1.0f, 5.0f));
        ASSERT_TRUE(vfx && vfx->Effect);
        GameObject* go = vfx->Effect.Get();
        StepFrames(2);
        ASSERT_TRUE(go->activeSelf());
        EXPECT_GT(Particles(go), 0) << "nothing shows at the start";
        EXPECT_TRUE(go->GetComponent<ParticleSystem>()->isPlaying());

        // Starts at two frames because those were already stepped above.
        float shown = 2 * kFrame;
        int most = 0;
        // The 4 s cap ends the loop for an effect that never hides itself, and the check after it
        // then reports the failure.
        while (go->activeSelf() && shown < 4.0f) {
            most = std::max(most, Particles(go));
            StepFrames(1);
            shown += kFrame;
        }
        EXPECT_FALSE(go->activeSelf()) << "still showing after 4 s";
        EXPECT_LE(shown, longest);
        EXPECT_GE(shown, 0.2f) << "too short to be seen";
        EXPECT_LE(most, kParticleBudget);
        EXPECT_EQ(go->transform()->parent(), nullptr);

        // the rest of the rotation, then the same copy again: it starts over
        const int pool = table->Entries[static_cast<size_t>(i)].PoolSize;
        // Starts at 1 because the copy under test has had its turn: with a pool of 6, five plays
        // use up the others and the next returns to it.
        for (int k = 1; k < pool; ++k) VFXManager::PlayVFX(type, Vector3::zero());
        auto again = VFXManager::PlayVFX(type, Vector3(-2.0f, 1.0f, 0.0f));
        ASSERT_EQ(again, vfx);
        StepFrames(2);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_GT(Particles(go), 0) << "the copy did not play again";
        // Hides every copy of this kind so that none is still playing while the next kind is
        // measured.
        for (auto& copy : manager->m_Instances[static_cast<size_t>(i)]) VFXManager::DeactivateVFX(copy);
    }
}

TEST_F(VFXTemplatesTest, AttachedEffectsLoopUnderTheirCharacterUntilDeactivated) {
    GameObject* character = Create("Character");
    for (int i = 0; i < kVFXTypeCount; ++i) {
        const VFXType type = static_cast<VFXType>(i);
        if (!VFXTypeIsAttached(type)) continue;
        SCOPED_TRACE(VFXTypeName(type));
        auto vfx = VFXManager::GetVFX(type);
        ASSERT_TRUE(vfx && vfx->Effect);
        GameObject* go = vfx->Effect.Get();
        go->transform()->SetParent(character->transform(), false);
        go->transform()->SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));

        // The minimum starts at a huge value so that the first sample replaces it.
        int most = 0, fewest = 1 << 30;
        for (int f = 0; f < 300; ++f) {  // 5 s, longer than any cycle
            StepFrames(1);
            // the character walks on; the mark goes with it
            character->transform()->SetPosition(Vector3(0.0f, 0.0f, f * 0.05f));
            // The first 30 frames, half a second, are left out of the minimum so that an effect
            // may build up from nothing; the maximum counts from the start.
            if (f >= 30) fewest = std::min(fewest, Particles(go));
            most = std::max(most, Particles(go));
        }
        EXPECT_TRUE(go->activeSelf()) << "the mark ended by itself";
        EXPECT_GT(fewest, 0) << "the mark went blank while shown";
        EXPECT_LE(most, kParticleBudget);

        VFXManager::DeactivateVFX(vfx);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), nullptr);
        // No particles may be left over, or the copy's next show would begin with old ones.
        EXPECT_EQ(Particles(go), 0);
    }
}
