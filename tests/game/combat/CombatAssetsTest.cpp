/*
 * Checks the authored combat data against what the code expects of it, by loading the real main
 * scene and the effect assets. A table pairs each effect with its WeaponManager field, its class
 * and its damage type, and one loop compares the scene's registry with it. The same test then
 * looks at the filled projectile pool and the parts of its first arrow. A second test loads three
 * effects directly and checks how their curves behave, not their exact numbers.
 */
#include <functional>
#include <string>

#include "engine/data/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/DamageOverTimeEffect.h"
#include "game/combat/ExplodingDamageEffect.h"
#include "game/combat/IceDamageEffect.h"
#include "game/combat/KnockDamageEffect.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileDamageVisual.h"
#include "game/combat/ProjectileManager.h"
#include "game/combat/StunDamageEffect.h"
#include "game/combat/WeaponManager.h"
#include "tests/game/MainSceneFixture.h"

namespace {
/// The game's own combat data: the nine effect assets, the arrow template
/// and the two combat objects of the main scene.
class CombatAssetsTest : public MainSceneFixture {};

// One row of the table. The member pointer lets the loop read a different registry field for each
// row, so a new effect needs only a new row.
struct AssetCase {
    const char* name;
    DamageType element;
    std::function<bool(const AttackEffect*)> isKind;
    /// The registry field holding it.
    AssetRef<AttackEffect> WeaponManager::*slot;
};

// True for T and for classes derived from it, false for null. Each instantiation is a plain
// function, so it can be stored in a row's isKind.
template <class T>
bool Is(const AttackEffect* e) {
    return dynamic_cast<const T*>(e) != nullptr;
}

// Bleeding, stun and knock share the Physical type, and the two fire effects share Fire. For these
// the damage type cannot reveal swapped references, but the class and the asset name can.
const AssetCase kAssets[] = {
    {"FireDamageEffect", DamageType::Fire, Is<FireDamageEffect>, &WeaponManager::fireAttackEffect},
    {"IceDamageEffect", DamageType::Ice, Is<IceDamageEffect>, &WeaponManager::iceAttackEffect},
    {"LightingDamageEffect", DamageType::Lighting, Is<LightingDamageEffect>, &WeaponManager::lightingAttackEffect},
    {"VoidDamageEffect", DamageType::Void, Is<VoidDamageEffect>, &WeaponManager::voidAttackEffect},
    {"PoisonDamageEffect", DamageType::Poison, Is<PoisonDamageEffect>, &WeaponManager::poisonAttackEffect},
    {"BleedingDamageEffect", DamageType::Physical, Is<BleedingDamageEffect>, &WeaponManager::bleedingAttackEffect},
    {"StunDamageEffect", DamageType::Physical, Is<StunDamageEffect>, &WeaponManager::stunAttackEffect},
    {"KnockDamageEffect", DamageType::Physical, Is<KnockDamageEffect>, &WeaponManager::knockAttackEffect},
    {"FireExplosionDamageEffect", DamageType::Fire, Is<FireExplosionDamageEffect>,
     &WeaponManager::fireExplosionAttackEffect},
};
}  // namespace

TEST_F(CombatAssetsTest, MainSceneRegistersTheNineEffectsAndFillsTheArrowPool) {
    ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
    // The pool is filled at its Start, which runs in the first frame after loading. Before this
    // step it would hold no projectiles.
    StepFrames(1);
    WeaponManager* registry = WeaponManager::Instance();
    ASSERT_NE(registry, nullptr);
    for (const AssetCase& c : kAssets) {
        const AttackEffect* e = (registry->*c.slot).Get();
        // This must stop the test and not just record a failure, because the lines below read
        // through the pointer.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_TRUE(c.isKind(e)) << c.name;
        EXPECT_EQ(e->name, c.name);  // the key on weapons
        EXPECT_EQ(e->damageType, c.element) << c.name;
        EXPECT_FALSE(e->GetDescription().empty()) << c.name;
    }
    ProjectileManager* pool = ProjectileManager::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->projectiles().size(), 50u);
    // All 50 are waiting in the queue, so loading the scene has not launched an arrow.
    EXPECT_EQ(pool->queuedCount(), 50);
    const Projectile* arrow = pool->projectiles()[0].Get();
    EXPECT_EQ(arrow->gameObject()->layer, LayerMask::NameToLayer("Projectile"));
    EXPECT_NE(arrow->projectileVisual.Get(), nullptr);
    const auto* trails = arrow->GetComponent<ProjectileDamageVisual>();
    ASSERT_NE(trails, nullptr);
    for (const Ref<GameObject>* t : {&trails->fireParticles, &trails->iceParticles, &trails->lightingParticles,
                                     &trails->voidParticles, &trails->poisonParticles})
        EXPECT_NE(t->Get(), nullptr);
    // The streamed lines[0] is evaluated only when the check fails, that is when a line exists, so
    // an empty log is never indexed.
    EXPECT_TRUE(log->lines.empty()) << log->lines[0];
}

TEST_F(CombatAssetsTest, EffectCurvesGrowWithTheLevel) {
    auto fire = Resources::LoadAsset<FireDamageEffect>("Data/Combat/FireDamageEffect");
    ASSERT_TRUE(fire);
    EXPECT_GT(fire->PercentageChance, 0.0f);
    // Levels are compared with each other and not with fixed values, so the assets can be retuned
    // freely as long as a higher level stays stronger and times and chances stay above zero.
    EXPECT_LT(fire->GetExplosionRadius(1), fire->GetExplosionRadius(2));
    EXPECT_GT(fire->damageCurve.Evaluate(3), fire->damageCurve.Evaluate(1));
    EXPECT_GT(fire->timeCurve.Evaluate(1), 0.0f);
    auto ice = Resources::LoadAsset<IceDamageEffect>("Data/Combat/IceDamageEffect");
    ASSERT_TRUE(ice);
    EXPECT_GE(ice->Decrement, 1);  // the game's ice slows
    auto stun = Resources::LoadAsset<StunDamageEffect>("Data/Combat/StunDamageEffect");
    ASSERT_TRUE(stun);
    EXPECT_GT(stun->chanceCurve.Evaluate(2), stun->chanceCurve.Evaluate(1));
    EXPECT_GT(stun->timeCurve.Evaluate(1), 0.0f);
}
