/*
 * Hits targets directly through WeaponData, with no arrows or timing, and checks the damage dealt
 * and the attack effects that run. A hit first lets the effects act, then applies the damage, then
 * calls the effects again if the target survived; a recording effect notes health and level at
 * each call to prove this order. Effects are stored by name with a level that rises and falls as
 * they are added and removed. Hits without a source, as from a trap, follow their own rules for
 * critical hits, rewards and dead targets.
 */
#include "game/combat/WeaponData.h"

#include "game/combat/AttackEffect.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
/// Writes down every call it gets, with the target's health at that moment.
class RecordingEffect : public AttackEffect {
public:
    // The values are copied at the time of the call, because the target's health and the attack
    // data change or go away afterwards.
    struct Call {
        std::string what;  // "attack" or "post"
        int level = 0;
        // -1 stands for a call without a target, a value that a figure's health doesn't reach in
        // these tests.
        float targetHealth = 0.0f;
        bool hasUser = false;
        int physical = 0;
    };
    std::vector<Call> calls;

    void OnAttack(CharacterData* target, CharacterData* user, AttackData& attack, int level) override {
        calls.push_back({"attack", level, target ? target->health() : -1.0f, user != nullptr,
                         attack.GetDamage(DamageType::Physical)});
    }
    void OnPostAttack(CharacterData* target, CharacterData* user, const AttackData& attack, int level) override {
        calls.push_back({"post", level, target ? target->health() : -1.0f, user != nullptr,
                         attack.GetDamage(DamageType::Physical)});
    }
};

AssetRef<RecordingEffect> MakeEffect(const char* name, DamageType type = DamageType::Physical) {
    auto e = std::make_shared<RecordingEffect>();
    e->name = name;
    e->damageType = type;
    return AssetRef<RecordingEffect>(e);
}

// Both the wielder and the target are passed in by the test, so one weapon can serve any pair of
// figures.
class WeaponDataTest : public CombatFixture {
protected:
    /// A weapon carried by nobody: the wielder is passed to Attack.
    WeaponData* Loose(float damage) {
        auto* wd = Create("Weapon")->AddComponent<WeaponData>();
        wd->stats.damage = damage;
        return wd;
    }
};

struct DamageCase {
    const char* name;
    int wielderDamage;
    float weaponDamage;
    float criticalChance;  // 100 always crits, -1 never
    float criticalDamage;
    bool playerWielder;
    float damageCounter;  // playerParameters.damage
    // Whole points of health that the target loses in one hit.
    int physical;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class HitDamage : public WeaponDataTest, public ::testing::WithParamInterface<DamageCase> {};
}  // namespace

// The tuning is written before the hit, as Attack draws the critical hit and adds the player's
// bonus at that moment. The target's 100 health is far more than any case takes, so the loss shows
// the full damage.
TEST_P(HitDamage, WielderPlusWeaponWithCriticalHitsAndThePlayersBonus) {
    const DamageCase& c = GetParam();
    settings->playerParameters.criticalChance = c.criticalChance;
    settings->playerParameters.criticalDamage = c.criticalDamage;
    settings->playerParameters.damage = c.damageCounter;
    FigureSetup wielder;
    wielder.player = c.playerWielder;
    wielder.damage = c.wielderDamage;
    wielder.enlist = false;
    Character* source = Figure("Wielder", {0, 0, 0}, wielder);
    Character* target = Enemy("Target", {0, 0, 5}, 100.0f);
    Loose(c.weaponDamage)->Attack(target, source);
    EXPECT_EQ(Health(target), 100.0f - static_cast<float>(c.physical));
}

// A critical hit raises the wielder's share and leaves the weapon's alone: 4 × 1.5 = 6 plus the
// truncated 2 gives 8, whereas raising the sum would give 9. In the same way 3 × 1.5 = 4.5 becomes
// 5, and the bonus of 4.9 adds 4 to the 6 of a plain hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitDamage,
    ::testing::Values(
        // The weapon's damage is truncated; the wielder's (after a crit) rounded up.
        DamageCase{"NoCrit", 4, 2.7f, -1, 50, false, 0, 6},
        DamageCase{"CritOnSix", 4, 2.7f, 100, 50, false, 0, 8},
        DamageCase{"CritOnThreeRoundsUp", 3, 0.0f, 100, 50, false, 0, 5},
        DamageCase{"CritDoubles", 3, 1.9f, 100, 100, false, 0, 7},
        DamageCase{"PlayerBonusTruncated", 4, 2.7f, -1, 50, true, 4.9f, 10},
        DamageCase{"BonusIsThePlayersOnly", 4, 2.7f, -1, 50, false, 4.0f, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponDataTest, ZeroChanceStillCritsOnceInAHundred) {
    settings->playerParameters.criticalChance = 0.0f;
    settings->playerParameters.criticalDamage = 100.0f;
    FigureSetup wielder;
    wielder.damage = 10;
    wielder.enlist = false;
    Character* source = Figure("Wielder", {0, 0, 0}, wielder);
    // 4000 hits of at most 20 take no more than 80,000, so the target outlives the loop. Whole
    // numbers of this size are exact in a float, which lets the loop compare the loss with 20.
    Character* target = Enemy("Target", {0, 0, 5}, 1e6f);
    WeaponData* weapon = Loose(0.0f);
    int crits = 0;
    for (int i = 0; i < 4000; ++i) {
        const float before = Health(target);
        weapon->Attack(target, source);
        crits += before - Health(target) == 20.0f;
    }
    // The draw is random, so the limits are wide: about four standard deviations below the
    // expected 40 and six above. A chance of exactly zero, or one of two in a hundred, would
    // rarely if ever fit between them.
    EXPECT_GT(crits, 15);  // about 40: the draw of 0 out of 0..99
    EXPECT_LT(crits, 80);
}

TEST_F(WeaponDataTest, EffectLevelsRiseAndFallWithTheirLogLines) {
    WeaponData* weapon = Loose(1.0f);
    auto fire = MakeEffect("FireDamageEffect", DamageType::Fire);
    weapon->AddAttackEffect(fire, 1);
    // The second add finds the entry by name and raises its level instead of making another, hence
    // one entry at level 2.
    weapon->AddAttackEffect(fire, 1);
    ASSERT_EQ(weapon->WeaponAttackEffects.size(), 1u);
    EXPECT_EQ(weapon->WeaponAttackEffects[0].first, "FireDamageEffect");
    EXPECT_EQ(weapon->WeaponAttackEffects[0].second.level, 2);
    EXPECT_EQ(weapon->WeaponAttackEffects[0].second.damageType, DamageType::Fire);

    weapon->RemoveAttackEffect(fire);
    EXPECT_EQ(weapon->FindAttackEffect("FireDamageEffect")->level, 1);
    EXPECT_TRUE(log->Contains("RemoveAttackEffect>WeaponAttackEffects[FireDamageEffect].level = 1"));
    EXPECT_FALSE(log->Contains("RemoveAttackEffect>WeaponAttackEffects[FireDamageEffect] Removed"));
    weapon->RemoveAttackEffect(fire);
    // Falling from 1 to 0 takes the entry out of the list, and a lookup then gives null.
    EXPECT_EQ(weapon->FindAttackEffect("FireDamageEffect"), nullptr);
    EXPECT_EQ(log->lines.back(), "RemoveAttackEffect>WeaponAttackEffects[FireDamageEffect] Removed");
    // Removing what the weapon does not carry does nothing.
    const size_t lines = log->lines.size();
    weapon->RemoveAttackEffect(fire);
    EXPECT_EQ(log->lines.size(), lines);
}

// The level passed counts only when the entry is new: 3 and then 3 again give 3 + 1 = 4, not 6.
TEST_F(WeaponDataTest, SecondAddRaisesByOneWhateverLevelIsPassed) {
    WeaponData* trap = Loose(5.0f);
    auto fire = MakeEffect("FireDamageEffect", DamageType::Fire);
    trap->AddAttackEffect(fire, 3);
    trap->AddAttackEffect(fire, 3);
    EXPECT_EQ(trap->FindAttackEffect("FireDamageEffect")->level, 4);
    // An entry that goes below zero stays.
    auto ice = MakeEffect("IceDamageEffect", DamageType::Ice);
    trap->AddAttackEffect(ice, 0);
    // An entry is dropped when its level lands on 0. This one starts at 0 and goes straight to -1,
    // so it misses that point.
    trap->RemoveAttackEffect(ice);
    ASSERT_NE(trap->FindAttackEffect("IceDamageEffect"), nullptr);
    EXPECT_EQ(trap->FindAttackEffect("IceDamageEffect")->level, -1);
}

TEST_F(WeaponDataTest, EffectsActBeforeTheDamageAndOnlyThoseNamed) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 5}, 100.0f);
    settings->playerParameters.criticalChance = -1.0f;
    WeaponData* weapon = Loose(10.0f);
    auto a = MakeEffect("A"), b = MakeEffect("B");
    weapon->AddAttackEffect(a, 1);
    weapon->AddAttackEffect(b, 1);
    weapon->AddAttackEffect(b, 1);

    // "Gone" names no effect of this weapon and is passed over. The span only points at this
    // vector, so the vector has to live until the call returns.
    const std::vector<std::string> keys{"B", "Gone"};
    weapon->Attack(goblin, archer, std::span<const std::string>(keys));
    EXPECT_EQ(Health(goblin), 90.0f);
    // Two adds made one entry at level 2, so B gets one attack call and one post call rather than
    // a pair for each level.
    ASSERT_EQ(b->calls.size(), 2u);
    EXPECT_EQ(b->calls[0].what, "attack");
    EXPECT_EQ(b->calls[0].level, 2);
    EXPECT_EQ(b->calls[0].targetHealth, 100.0f);  // before the damage
    EXPECT_EQ(b->calls[0].physical, 10);
    EXPECT_TRUE(b->calls[0].hasUser);
    EXPECT_EQ(b->calls[1].what, "post");  // every entry, no key filter
    EXPECT_EQ(b->calls[1].targetHealth, 90.0f);
    ASSERT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(a->calls[0].what, "post");

    // Without keys every effect acts.
    weapon->Attack(goblin, archer);
    // Each effect gets an attack and a post call from this hit: A goes from 1 to 3 and B from 2 to
    // 4.
    EXPECT_EQ(a->calls.size(), 3u);
    EXPECT_EQ(b->calls.size(), 4u);
}

TEST_F(WeaponDataTest, HitOnADeadTargetRunsNoEffects) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 5}, 5.0f);
    WeaponData* weapon = Loose(10.0f);
    auto a = MakeEffect("A");
    weapon->AddAttackEffect(a, 1);
    weapon->Attack(goblin, archer);  // the killing hit: no post call
    ASSERT_TRUE(goblin->isDead);
    ASSERT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(a->calls[0].what, "attack");
    weapon->Attack(goblin, archer);
    // With a source given, a target that is already dead stops both kinds of call, so the count
    // stays at 1.
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(goblin->Target.Get(), archer);  // it still reached Damage
}

TEST_F(WeaponDataTest, TrapHitHasNoSourceNoCritAndEveryEffect) {
    settings->playerParameters.criticalChance = 100.0f;
    Character* goblin = Enemy("Goblin", {0, 0, 5}, 100.0f, 3);
    WeaponData* trap = Loose(12.9f);
    auto a = MakeEffect("A");
    trap->AddAttackEffect(a, 3);
    const int money = data->Money();
    trap->Attack(goblin);
    // 12.9 is truncated to 12, and although the chance is 100 there is no critical hit, since
    // there is no wielder whose damage it could raise.
    EXPECT_EQ(Health(goblin), 88.0f);
    ASSERT_EQ(a->calls.size(), 2u);
    EXPECT_FALSE(a->calls[0].hasUser);
    EXPECT_EQ(a->calls[0].level, 3);
    for (int i = 0; i < 8; ++i) trap->Attack(goblin);  // 9 × 12 ≥ 100
    EXPECT_TRUE(goblin->isDead);
    // A kill without a source pays the player nothing.
    EXPECT_EQ(data->Money(), money);
    // Effects act on a trap's hit even on a dead figure.
    const size_t calls = a->calls.size();
    trap->Attack(goblin);
    // One attack and one post call, unlike a hit with a source, which runs neither on a dead
    // figure.
    EXPECT_EQ(a->calls.size(), calls + 2);
}

TEST_F(WeaponDataTest, AttackDataPointsFromSourceToTargetAndSumsItsSlots) {
    Character* archer = Player({1, 0, 0});
    Character* goblin = Enemy("Goblin", {1, 0, 5});
    AttackData hit(goblin, archer);
    // The difference of the positions is (0, 0, 5), scaled to length 1. Both stand at x = 1, so
    // using the target's position alone would give a slanted result.
    EXPECT_EQ(hit.direction, Vector3(0, 0, 1));
    EXPECT_EQ(hit.AddDamage(DamageType::Fire, 4), 4);
    hit.AddDamage(DamageType::Poison, 3);
    hit.AddDamage(DamageType::Fire, 1);
    // Damage of one type adds up in its own slot, 4 + 1 here, and the full damage is the sum over
    // the slots, 5 + 3.
    EXPECT_EQ(hit.GetDamage(DamageType::Fire), 5);
    EXPECT_EQ(hit.GetFullDamage(), 8);
    AttackData trap(goblin, nullptr);
    EXPECT_EQ(trap.direction, Vector3::zero());
    EXPECT_EQ(trap.Source(), nullptr);
}
