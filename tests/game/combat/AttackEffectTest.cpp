/*
 * Strikes figures with weapons that carry attack effects and checks what remains on them: health,
 * damage over time, slowed speed, stun, push, visual marks and log lines. A test builds an effect
 * from curves over the level, hangs it on a loose weapon and calls Attack with the target and,
 * where the source matters, an attacker. Flat curves keep the numbers the same at any level used
 * here, while sloping ones show that the effect's level reaches the curve. The exploding kinds and
 * the ice cases share one test body each and run as parameterized tests.
 */
#include "game/combat/AttackEffect.h"

#include <functional>

#include "game/combat/DamageOverTimeEffect.h"
#include "game/combat/ElementalEffect.h"
#include "game/combat/ExplodingDamageEffect.h"
#include "game/combat/IceDamageEffect.h"
#include "game/combat/KnockDamageEffect.h"
#include "game/combat/StunDamageEffect.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
// The same value from level 1 to 10, so a test can use any level in that range without changing
// the expected numbers.
AnimationCurve Flat(float v) { return AnimationCurve::Constant(1, 10, v); }

// Builds any of the exploding kinds, which share these fields. Fractions are passed on purpose in
// some tests, because damage is applied as whole numbers: 7.8 takes 7 health.
template <class T>
std::shared_ptr<T> Exploding(float chance, float damage, float time, float rate, float explosionDamage, float radius) {
    auto e = std::make_shared<T>();
    e->name = "Effect";
    e->PercentageChance = chance;
    e->damageCurve = Flat(damage);
    e->timeCurve = Flat(time);
    e->rateCurve = Flat(rate);
    e->explosionDamageCurve = Flat(explosionDamage);
    e->explosionRadiusCurve = Flat(radius);
    return e;
}

class AttackEffectTest : public CombatFixture {
protected:
    /// A weapon of 10 damage carrying effect at level, held by nobody.
    WeaponData* Carrying(const std::shared_ptr<AttackEffect>& effect, int level = 1) {
        // The weapon has no owner, so the attacker has to be passed to Attack. Without one, the
        // hit has no source figure.
        auto* wd = Create("Weapon")->AddComponent<WeaponData>();
        wd->stats.damage = 10.0f;
        wd->AddAttackEffect(AssetRef<AttackEffect>(effect), level);
        return wd;
    }
    // Null means either that the list has no entry i or that the entry is not an ElementalEffect;
    // the tests use it to say that a figure does not burn.
    const ElementalEffect* Burn(const Character* c, size_t i = 0) const {
        const auto& list = c->characterData()->elementalEffects();
        return i < list.size() ? dynamic_cast<const ElementalEffect*>(list[i].get()) : nullptr;
    }
    // Looks through the pooled copies of one type for an active one at exactly this position.
    // Inactive copies are ignored, as they may keep an old place.
    bool Shown(VFXType type, Vector3 at) const {
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(type)])
            if (copy->Effect->activeSelf() && copy->Effect->transform()->position() == at) return true;
        return false;
    }
    int ShownCount(VFXType type) const {
        int n = 0;
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(type)]) n += copy->Effect->activeSelf();
        return n;
    }
};

struct ExplodingCase {
    const char* name;
    // A factory rather than a finished effect, so each call in the test body gets a fresh one and
    // nothing carries over between hits or tests.
    std::function<std::shared_ptr<ExplodingDamageEffect>()> make;
    DamageType element;
    VFXType explosion;
    VFXType debuff;
    const char* logLine;
};

// Found by the test framework when it prints a parameter, so a failure names the case instead of
// dumping the bytes of the struct.
void PrintTo(const ExplodingCase& c, std::ostream* os) { *os << c.name; }

class ExplodingKinds : public AttackEffectTest, public ::testing::WithParamInterface<ExplodingCase> {};
}  // namespace

// One hit on the middle figure of a group, with an explosion radius of 3. It separates what the
// explosion does to those around from what the struck figure gets on top, and then checks that a
// kill by the explosion is paid.
TEST_P(ExplodingKinds, ExplodeOnEnemiesAroundThenBurnTheStruckFigure) {
    const ExplodingCase& c = GetParam();
    settings->playerParameters.criticalChance = -1.0f;
    Character* archer = Player();
    Character* struck = Enemy("Struck", {0, 0, 6});
    Character* right = Enemy("Right", {2, 0, 6});
    Character* behind = Enemy("Behind", {0, 0, 8});
    Character* far = Enemy("Far", {6, 0, 6});
    StepFrames(1);
    Carrying(c.make(), 2)->Attack(struck, archer);

    // Each within the radius takes the explosion once; the struck figure the hit too.
    EXPECT_EQ(Health(struck), 100.0f - 7.0f - 10.0f);
    // Right and Behind stand 2 units from the struck figure, inside the radius, and lose the 7.8
    // explosion damage cut to 7. Far stands 6 units away and loses nothing.
    EXPECT_EQ(Health(right), 93.0f);
    EXPECT_EQ(Health(behind), 93.0f);
    EXPECT_EQ(Health(far), 100.0f);
    EXPECT_EQ(Health(archer), 100.0f);
    // The explosion is shown 1.5 units above the position of the struck figure.
    EXPECT_TRUE(Shown(c.explosion, Vector3(0, 1.5f, 6)));
    // Only the struck figure burns, with the source of the hit.
    ASSERT_NE(Burn(struck), nullptr);
    EXPECT_EQ(Burn(struck)->damageType(), c.element);
    // The burn's 3.9 damage is cut to 3 as well.
    EXPECT_EQ(Burn(struck)->damage(), 3);
    EXPECT_EQ(Burn(struck)->source(), archer);
    EXPECT_EQ(Burn(right), nullptr);
    auto mark = struck->characterData()->AttachedVFXOf(c.debuff);
    ASSERT_TRUE(mark);
    // The mark lasts as long as the burn: its timer starts at the 2.5 s of the time curve.
    EXPECT_EQ(mark->Timer, 2.5f);
    // The effect's own line must be the last one written by the attack. Lighting has its own
    // wording, which is why the text is part of the case.
    EXPECT_EQ(log->lines.back(), c.logLine);
    // Explosion kills pay like direct ones.
    right->characterData()->ChangeHealth(-92);
    const int money = data->Money();
    Carrying(c.make(), 2)->Attack(behind, archer);
    EXPECT_TRUE(right->isDead);
    EXPECT_EQ(data->Money(), money + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExplodingKinds,
    ::testing::Values(
        ExplodingCase{"Fire", [] { return Exploding<FireDamageEffect>(100, 3.9f, 2.5f, 0.5f, 7.8f, 3); }, DamageType::Fire,
                      VFXType::Explosion_Fire, VFXType::Debuff_Fire, "FireDamageEffect level 2/damage 3/time 2.5/rate 0.5"},
        ExplodingCase{"FireExplosion", [] { return Exploding<FireExplosionDamageEffect>(100, 3.9f, 2.5f, 0.5f, 7.8f, 3); },
                      DamageType::Fire, VFXType::Explosion_Fire, VFXType::Debuff_Fire,
                      "FireExplosionDamageEffect level 2/damage 3/time 2.5/rate 0.5"},
        ExplodingCase{"Lighting", [] { return Exploding<LightingDamageEffect>(100, 3.9f, 2.5f, 0.5f, 7.8f, 3); },
                      DamageType::Lighting, VFXType::Explosion_Lighting, VFXType::Debuff_Lighting,
                      "LightingDamageEffect Cast Chainlighting level 2"},
        ExplodingCase{"Void", [] { return Exploding<VoidDamageEffect>(100, 3.9f, 2.5f, 0.5f, 7.8f, 3); }, DamageType::Void,
                      VFXType::Explosion_Void, VFXType::Debuff_Void, "VoidDamageEffect level 2/damage 3/time 2.5/rate 0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same effect used by an enemy against the player: who is hurt by the explosion does not
// depend on whose side cast it.
TEST_F(AttackEffectTest, CastersFireAroundThePlayerStrikesOnlyEnemies) {
    settings->playerParameters.criticalChance = -1.0f;
    Character* archer = Player();
    Character* caster = Enemy("Caster", {0, 0, 10});
    Character* guard = Enemy("Guard", {1, 0, 1});
    StepFrames(1);
    Carrying(Exploding<FireDamageEffect>(100, 2, 3, 1, 6, 3))->Attack(archer, caster);
    EXPECT_EQ(Health(archer), 90.0f);  // the hit only
    // The guard loses the explosion's 6 although the caster is an enemy too, while the archer
    // loses the weapon's 10 and nothing more. The caster stands too far away to be caught.
    EXPECT_EQ(Health(guard), 94.0f);
    EXPECT_EQ(Health(caster), 100.0f);
    ASSERT_NE(Burn(archer), nullptr);
    EXPECT_EQ(guard->Target.Get(), nullptr);  // an enemy's explosion rallies nobody
}

// Runs 50 hits so that an effect which acts now and then would show up in the counts.
TEST_F(AttackEffectTest, ChanceOfZeroNeverActsAndOfAHundredAlways) {
    // 50 hits of 10 plus 6 from the explosion take 800 health, so the goblin stays alive
    // throughout and each hit meets a living target.
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 1e6f);
    StepFrames(1);
    auto never = Exploding<FireDamageEffect>(0, 2, 3, 1, 6, 3);
    auto always = Exploding<VoidDamageEffect>(100, 2, 3, 1, 6, 3);
    // A name of its own, since the helper calls its effects by one name and a weapon can look its
    // effects up by name.
    always->name = "Void";
    auto ice = std::make_shared<IceDamageEffect>();
    ice->name = "Ice";
    ice->Decrement = 1;
    ice->timeCurve = Flat(1);
    WeaponData* weapon = Carrying(never);
    weapon->AddAttackEffect(AssetRef<AttackEffect>(always), 1);
    weapon->AddAttackEffect(AssetRef<AttackEffect>(ice), 1);  // chance 0
    for (int i = 0; i < 50; ++i) weapon->Attack(goblin);
    EXPECT_EQ(LinesStartingWith("FireDamageEffect"), 0);
    EXPECT_EQ(LinesStartingWith("VoidDamageEffect"), 50);
    // An effect that fails its chance must leave no trace at all: no explosion, no ice mark and no
    // timed change of speed.
    EXPECT_EQ(ShownCount(VFXType::Explosion_Fire), 0);
    EXPECT_FALSE(goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Ice));
    EXPECT_TRUE(goblin->characterData()->timedModifiers().empty());
}

struct IceCase {
    const char* name;
    int decrement;
    // The speed expected right after the hit; the figure normally moves at 3.
    float speedDuringSlow;
};

void PrintTo(const IceCase& c, std::ostream* os) { *os << c.name; }

class IceHits : public AttackEffectTest, public ::testing::WithParamInterface<IceCase> {};

TEST_P(IceHits, SlowToHalfSpeedOnlyWithADecrement) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    auto ice = std::make_shared<IceDamageEffect>();
    ice->name = "Ice";
    ice->PercentageChance = 100;
    ice->Decrement = GetParam().decrement;
    // The time rises from 1 s at level 1 to 2 s at level 3. The weapon carries the effect at level
    // 3, so a timer of 2 shows that this level is used for the curve.
    ice->timeCurve = AnimationCurve::Linear(1, 1, 3, 2);
    Carrying(ice, 3)->Attack(goblin);
    // Read with no frame in between: the slow is in force as soon as Attack returns. With a
    // decrement of 0 the speed stays at 3 although the mark is still shown.
    EXPECT_EQ(goblin->characterData()->stats.moveSpeed, GetParam().speedDuringSlow);
    auto mark = goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Ice);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Timer, 2.0f);
    EXPECT_TRUE(goblin->characterData()->elementalEffects().empty());  // no damage over time
    // Just past the 2 s, when both the slow and the mark must have ended and the speed must be
    // back at its old value.
    StepSeconds(2.05f);
    EXPECT_EQ(goblin->characterData()->stats.moveSpeed, 3.0f);
    EXPECT_FALSE(goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Ice));
}

INSTANTIATE_TEST_SUITE_P(Cases, IceHits,
                         ::testing::Values(IceCase{"DecrementOneSlows", 1, 1.0f}, IceCase{"DecrementZeroOnlyShows", 0, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackEffectTest, StunStopsAFigureButNeverABoss) {
    auto stun = std::make_shared<StunDamageEffect>();
    stun->name = "Stun";
    // Stun takes its chance from a curve over the level, unlike the ice effect, which has a single
    // percentage.
    stun->chanceCurve = Flat(100);
    stun->timeCurve = Flat(1.5f);
    FigureSetup bossSetup;
    bossSetup.boss = true;
    Character* boss = Figure("Boss", {4, 0, 6}, bossSetup);
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    // The goblin is put into a run first, so that finding it idle after the hit shows that the
    // stun stopped it.
    goblin->SetState(CharacterState::Run);
    WeaponData* weapon = Carrying(stun);
    weapon->Attack(boss);
    EXPECT_FALSE(boss->isDisabled());
    // The boss must not even carry a mark, which would tell the player of a stun that did not
    // happen.
    EXPECT_TRUE(boss->characterData()->attachedVFX().empty());
    weapon->Attack(goblin);
    EXPECT_TRUE(goblin->isDisabled());
    EXPECT_EQ(goblin->state, CharacterState::Idle);
    StepFrames(1);
    auto mark = goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Stun);
    ASSERT_TRUE(mark);
    // The mark hangs 3 units above the goblin's position.
    EXPECT_EQ(mark->Effect->transform()->position(), Vector3(0, 3, 6));
    // Together with the frame stepped above this goes just beyond the 1.5 s of the stun.
    StepSeconds(1.5f);
    EXPECT_FALSE(goblin->isDisabled());
}

TEST_F(AttackEffectTest, KnockLogsEveryTryAndPushesAwayFromTheAttacker) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    auto knock = std::make_shared<KnockDamageEffect>();
    knock->name = "Knock";
    // The chance is 0 at level 1 and 100 at level 2, so the level alone decides between a certain
    // miss and a certain push.
    knock->chanceCurve = AnimationCurve::Linear(1, 0, 2, 100);
    StepFrames(1);
    Carrying(knock, 1)->Attack(goblin, archer);  // chance 0 at level 1
    // The try is logged with its chance even when it fails; the KnockBack line appears only once a
    // push has really taken place.
    EXPECT_EQ(LinesStartingWith("KnockDamageEffect level 1/chance 0 /drop "), 1);
    EXPECT_EQ(Lines("KnockBack"), 0);
    Carrying(knock, 2)->Attack(goblin, archer);
    EXPECT_EQ(LinesStartingWith("KnockDamageEffect level 2/chance 100 /drop "), 1);
    EXPECT_EQ(Lines("KnockBack"), 1);
    StepFrames(1);
    EXPECT_GT(goblin->transform()->position().z, 6.2f);  // 20 units/s for a body of mass 1
    // Archer and goblin are lined up along z, so a push away from the attacker has no sideways
    // part.
    EXPECT_NEAR(goblin->transform()->position().x, 0.0f, 1e-4f);
}

// Two kinds of damage over time on one figure keep separate entries, timers and marks, while a
// repeat of the same kind takes over its existing entry.
TEST_F(AttackEffectTest, BleedingAndPoisonDrainSeparately) {
    auto bleeding = std::make_shared<BleedingDamageEffect>();
    bleeding->name = "Bleeding";
    // Damage 2 at level 1 and 4 at level 2, which makes the raised level visible further down.
    bleeding->damageCurve = AnimationCurve::Linear(1, 2, 2, 4);
    bleeding->timeCurve = Flat(3);
    bleeding->rateCurve = Flat(1);
    auto poison = std::make_shared<PoisonDamageEffect>();
    poison->name = "Poison";
    poison->damageCurve = Flat(1);
    poison->timeCurve = Flat(4);
    poison->rateCurve = Flat(0.5f);
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    WeaponData* weapon = Carrying(bleeding);
    // Bleeding was added first and poison second, and their entries on the goblin come in the same
    // order. The indexes 0 and 1 below depend on it.
    weapon->AddAttackEffect(AssetRef<AttackEffect>(poison), 1);
    weapon->Attack(goblin);
    ASSERT_EQ(goblin->characterData()->elementalEffects().size(), 2u);
    EXPECT_EQ(Burn(goblin, 0)->damageType(), DamageType::Physical);
    EXPECT_EQ(Burn(goblin, 1)->damageType(), DamageType::Poison);
    EXPECT_TRUE(goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Bleeding));
    EXPECT_TRUE(goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Poison));
    EXPECT_TRUE(log->Contains("BleedingDamageEffect level 1/damage 2/time 3/rate 1"));
    EXPECT_TRUE(log->Contains("PoisonDamageEffect level 1/damage 1/time 4/rate 0.5"));
    // A second bleeding at a higher level replaces the first.
    StepSeconds(1.0f);
    // Adding an effect the weapon already carries raises its level: 1 and 1 make 2, and the curve
    // then gives 4 damage.
    weapon->AddAttackEffect(AssetRef<AttackEffect>(bleeding), 1);
    weapon->Attack(goblin);
    // Still two entries, although the second hit applied both effects again.
    ASSERT_EQ(goblin->characterData()->elementalEffects().size(), 2u);
    EXPECT_EQ(Burn(goblin, 0)->damage(), 4);
    EXPECT_FLOAT_EQ(Burn(goblin, 0)->currentTime(), 3.0f);
}
