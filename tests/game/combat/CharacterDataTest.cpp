/*
 * Checks the numbers a figure fights with: how modifiers and levels change its stats, how hits and
 * healing move its health, and what a death pays and clears. The stat arithmetic is tested on bare
 * Stats values, the rest on figures built by CombatFixture, where Hit sends physical damage
 * through CharacterData::Damage. Timed modifiers, knock-backs and attached effects advance only as
 * the tests step frames, so the step lengths are chosen to land just before or just after an
 * expiry. Expected values are traced from base health, level and the order of calls.
 */
#include "game/combat/CharacterData.h"

#include "engine/physics/Collider.h"
#include "game/combat/ElementalEffect.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
class CharacterDataTest : public CombatFixture {};

using Stats = CharacterData::Stats;
using Modifier = CharacterData::StatModifier;
using Mode = CharacterData::StatModifier::Mode;

// The arguments are positional: health, damage, attack speed, move speed. For a percentage
// modifier the same four slots hold percents, so -50 in the last one means half the move speed.
Stats MakeStats(float health, int damage, float attackSpeed, float moveSpeed, bool disabled = false) {
    Stats s;
    s.health = health;
    s.damage = damage;
    s.attackSpeed = attackSpeed;
    s.moveSpeed = moveSpeed;
    s.disabled = disabled;
    return s;
}

// The disabled flag belongs to the modifier and not to its stats. Modify copies it onto the
// result, so a modifier made with the default false also lifts a stun.
Modifier MakeModifier(Mode mode, Stats change, bool disabled = false) {
    Modifier m;
    m.ModifierMode = mode;
    m.stats = change;
    m.disabled = disabled;
    return m;
}

struct ModifyCase {
    const char* name;
    Stats base;
    Modifier modifier;
    Stats expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModifyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModifyCase& c, std::ostream* os) { *os << c.name; }

class StatsModify : public ::testing::TestWithParam<ModifyCase> {};
}  // namespace

TEST_P(StatsModify, AppliesTheModifierWithFloorSemantics) {
    const ModifyCase& c = GetParam();
    Stats s = c.base;
    s.Modify(c.modifier);
    EXPECT_EQ(s.health, c.expected.health);
    EXPECT_EQ(s.damage, c.expected.damage);
    EXPECT_EQ(s.attackSpeed, c.expected.attackSpeed);
    EXPECT_EQ(s.moveSpeed, c.expected.moveSpeed);
    EXPECT_EQ(s.disabled, c.expected.disabled);
}

// The lambda at the end turns each case's name into part of the test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatsModify,
    ::testing::Values(
        // -50 % of 3 is -1.5, whose floor is -2: a speed of 3 drops to 1.
        ModifyCase{"HalfOfThreeLeavesOne", MakeStats(10, 4, 1, 3), MakeModifier(Mode::Percentage, MakeStats(0, 0, 0, -50)),
                   MakeStats(10, 4, 1, 1)},
        ModifyCase{"HalfOfFiveLeavesTwo", MakeStats(10, 4, 1, 5), MakeModifier(Mode::Percentage, MakeStats(0, 0, 0, -50)),
                   MakeStats(10, 4, 1, 2)},
        // Positive fractions are dropped: +50 % of 3 adds 1, +10 % of 1.5 adds nothing.
        ModifyCase{"GrowthRoundsDown", MakeStats(3, 3, 1.5f, 4), MakeModifier(Mode::Percentage, MakeStats(50, 50, 10, 25)),
                   MakeStats(4, 4, 1.5f, 5)},
        ModifyCase{"DamageLossRoundsAwayFromZero", MakeStats(100, 3, 0, 0),
                   MakeModifier(Mode::Percentage, MakeStats(-50, -50, 0, 0)), MakeStats(50, 1, 0, 0)},
        ModifyCase{"AbsoluteAddsEachField", MakeStats(100, 4, 1, 3), MakeModifier(Mode::Absolute, MakeStats(20, -1, 0.5f, -2.5f)),
                   MakeStats(120, 3, 1.5f, 0.5f)},
        // The modifier's own flag wins in both modes, also to clear it.
        ModifyCase{"StunSetsDisabled", MakeStats(100, 4, 1, 3), MakeModifier(Mode::Absolute, Stats{}, true),
                   MakeStats(100, 4, 1, 3, true)},
        ModifyCase{"ModifierClearsDisabled", MakeStats(100, 4, 1, 3, true), MakeModifier(Mode::Percentage, Stats{}, false),
                   MakeStats(100, 4, 1, 3, false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatsUpdateToLevel, AddsHealthAndReplacesDamage) {
    Stats s = MakeStats(100, 9, 1, 3);
    // Health grows by 10 times the level on top of what is there, 100 + 30, while damage is set to
    // twice the level, so the 9 given above is lost.
    s.UpdateToLevel(3);
    EXPECT_EQ(s.health, 130.0f);
    EXPECT_EQ(s.damage, 6);
    s.UpdateToLevel(4);  // adds again on top
    EXPECT_EQ(s.health, 170.0f);
    EXPECT_EQ(s.damage, 8);
}

TEST_F(CharacterDataTest, InitTakesTheAuthoredStatsAsBaseWithFullHealth) {
    Character* goblin = Enemy("Goblin", {0, 0, 5}, 80.0f, 3);
    CharacterData* d = goblin->characterData();
    EXPECT_EQ(d->character(), goblin);
    EXPECT_EQ(d->baseStats().health, 80.0f);
    EXPECT_EQ(d->health(), 80.0f);

    // A figure authored with no health would divide by zero later: it gets 1.
    FigureSetup broken;
    broken.health = 0.0f;
    Character* ghost = Figure("Ghost", {3, 0, 5}, broken);
    EXPECT_EQ(ghost->characterData()->stats.health, 1.0f);
    EXPECT_EQ(Health(ghost), 1.0f);
    // The repair is also reported, with a log line that names the figure.
    EXPECT_TRUE(log->Contains("Ghost"));
}

TEST_F(CharacterDataTest, ImmuneFigureHitByThePlayerRalliesButKeepsItsHealth) {
    Character* archer = Player();
    Character* boss = Enemy("Boss", {0, 0, 8});
    Character* near = Enemy("Near", {0, 0, 14});
    boss->characterData()->Immunity = true;
    StepFrames(1);
    Hit(boss, archer, 30);
    EXPECT_EQ(Health(boss), 100.0f);
    EXPECT_EQ(boss->Target.Get(), archer);
    // Near was not hit itself. It stands 6 away from the boss and takes the archer as target
    // because the boss was attacked, even though the immune boss lost no health.
    EXPECT_EQ(near->Target.Get(), archer);
}

TEST_F(CharacterDataTest, PlayerKillOfALevelFourEnemyPaysFortyOnceAndFillsTheLevelBar) {
    Character* archer = Player();
    // The goblin pays 4 experience and a level needs as much experience as its own number, so at
    // level 8 the bar ends half full. At a level of 4 or less the kill would raise the level and
    // reset the experience checked below.
    archer->characterData()->level = 8;
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 20.0f, 4);
    GameObject* bar = Create("Bar", goblin->transform());
    goblin->characterData()->_characterBar = bar;
    std::vector<float> fills, healthShown;
    archer->characterData()->OnExperienceChanged.AddListener([&](float f) { fills.push_back(f); });
    goblin->characterData()->OnHealthChanged.AddListener([&](float f) { healthShown.push_back(f); });
    int deaths = 0, damageEvents = 0;
    goblin->OnDeathAction.AddListener([&] { ++deaths; });
    goblin->characterData()->OnDamageTaken.AddListener([&] { ++damageEvents; });
    // Rewards are checked as a difference, so the test does not depend on the amount the store
    // starts with.
    const int money = data->Money();
    StepFrames(1);

    Hit(goblin, archer, 15);
    EXPECT_EQ(Health(goblin), 5.0f);
    // 15 damage against the 5 health left stops at zero and does not go negative.
    Hit(goblin, archer, 15);
    EXPECT_EQ(Health(goblin), 0.0f);
    EXPECT_TRUE(goblin->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(data->Money(), money + 40);
    EXPECT_EQ(archer->characterData()->experience, 4.0f);
    EXPECT_EQ(fills, std::vector<float>{0.5f});
    // One entry for each hit, as a fraction of the maximum: 5 of 20, then 0 of 20.
    EXPECT_EQ(healthShown, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(goblin->Target.Get(), nullptr);  // cleared by the death

    // A later hit changes nothing and pays nothing, but takes the player as target again.
    Hit(goblin, archer, 15);
    EXPECT_EQ(deaths, 1);
    // The count stays at the two hits before the death, so a hit on a dead figure does not raise
    // OnDamageTaken.
    EXPECT_EQ(damageEvents, 2);
    EXPECT_EQ(data->Money(), money + 40);
    EXPECT_EQ(fills.size(), 1u);
    EXPECT_EQ(goblin->Target.Get(), archer);
}

TEST_F(CharacterDataTest, KillWithoutAPlayerSourcePaysNothing) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 10.0f, 4);
    Character* orc = Enemy("Orc", {0, 0, 9}, 10.0f, 4);
    const int money = data->Money();
    Hit(goblin, nullptr, 50);  // a trap
    // Both victims are level 4 like the goblin that pays forty above, so an unchanged purse shows
    // that the source decides the reward, not the victim.
    Hit(orc, goblin, 50);      // another enemy
    EXPECT_TRUE(goblin->isDead);
    EXPECT_TRUE(orc->isDead);
    EXPECT_EQ(data->Money(), money);
    EXPECT_EQ(archer->characterData()->experience, 0.0f);
    EXPECT_EQ(goblin->Target.Get(), nullptr);
}

TEST_F(CharacterDataTest, NegativeDamageHealsUpToTheMaximumAndStillCountsAsDamageTaken) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 50.0f);
    int damageEvents = 0;
    goblin->characterData()->OnDamageTaken.AddListener([&] { ++damageEvents; });
    Hit(goblin, nullptr, 20);
    // From 30 health this would reach 130, but the result is capped at the maximum of 50. The
    // event fires for the heal as well, so listeners cannot take it as proof of a loss.
    Hit(goblin, nullptr, -100);
    EXPECT_EQ(Health(goblin), 50.0f);
    EXPECT_EQ(damageEvents, 2);
}

TEST_F(CharacterDataTest, HealthChangesKeepTheirBounds) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    CharacterData* d = goblin->characterData();
    Hit(goblin, nullptr, 50);
    // The hit left 50 of 100. The maximum becomes 200 and the half stays a half, so health rises
    // to 100 without any healing call.
    d->IncreaseHealth(100);  // keeps the fraction, current stats only
    EXPECT_EQ(d->stats.health, 200.0f);
    EXPECT_EQ(d->health(), 100.0f);
    EXPECT_EQ(d->baseStats().health, 100.0f);
    d->RecoverHealth(150);
    EXPECT_EQ(d->health(), 200.0f);
    Hit(goblin, nullptr, 150);
    // The argument is a fraction of the maximum and not of the current health: 50 left after the
    // hit, plus a quarter of 200, gives 100.
    d->RecoverHealthPercentage(0.25f);
    EXPECT_EQ(d->health(), 100.0f);
    // Negative amounts are ignored.
    d->IncreaseHealth(-5);
    d->RecoverHealth(-5);
    d->RecoverHealthPercentage(-0.5f);
    EXPECT_EQ(d->stats.health, 200.0f);
    EXPECT_EQ(d->health(), 100.0f);
}

TEST_F(CharacterDataTest, ChangeHealthToZeroKillsWithoutListenersOrReward) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 30.0f, 4);
    int deaths = 0;
    goblin->OnDeathAction.AddListener([&] { ++deaths; });
    goblin->characterData()->AddVFX(VFXType::Debuff_Fire, {0, 1.5f, 0}, 5.0f);
    const int money = data->Money();
    // This path does not go through Damage. It sets the dead state and drops the attached effects,
    // but OnDeathAction stays silent and neither money nor experience is paid.
    goblin->characterData()->ChangeHealth(-100);
    EXPECT_EQ(goblin->state, CharacterState::Dead);
    EXPECT_TRUE(goblin->isDead);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(data->Money(), money);
    EXPECT_EQ(archer->characterData()->experience, 0.0f);
    EXPECT_TRUE(goblin->characterData()->attachedVFX().empty());
    // Recovering raises the number but does not revive.
    goblin->characterData()->RecoverHealth(10);
    EXPECT_EQ(Health(goblin), 10.0f);
    EXPECT_TRUE(goblin->isDead);
}

TEST_F(CharacterDataTest, StunRestartsFromTheBaseStatsAndKeepsTheHealth) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    CharacterData* d = goblin->characterData();
    d->ChangeLevel(2);  // level 3: maximum +30, damage 6
    ASSERT_EQ(d->stats.health, 130.0f);
    ASSERT_EQ(d->health(), 130.0f);
    Modifier stun = MakeModifier(Mode::Absolute, Stats{}, true);
    d->AddTimedModifier(stun, 2.0f, "Stun");
    EXPECT_TRUE(d->stats.disabled);
    EXPECT_TRUE(goblin->isDisabled());
    // Adding a timed modifier rebuilds the stats from the base ones, so the growth from
    // ChangeLevel is gone: the maximum falls from 130 to 100 and damage from 6 to the fixture's 0.
    // The modifier changes no health, so the current health is not rescaled.
    EXPECT_EQ(d->stats.health, 100.0f);
    EXPECT_EQ(d->stats.damage, 0);
    EXPECT_EQ(d->health(), 130.0f);  // above the new maximum: left as it is
}

TEST_F(CharacterDataTest, SecondStunRestartsTheFirstInsteadOfStacking) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    CharacterData* d = goblin->characterData();
    Modifier stun = MakeModifier(Mode::Absolute, Stats{}, true);
    d->AddTimedModifier(stun, 2.0f, "Stun");
    StepSeconds(0.5f);
    d->AddTimedModifier(stun, 2.0f, "Stun");
    ASSERT_EQ(d->timedModifiers().size(), 1u);
    // This is 2.45 s after the first stun, which alone would have ended at 2.0 s. The second call
    // moved the end to 2.5 s, so the next 0.1 s step crosses it.
    StepSeconds(1.95f);
    EXPECT_TRUE(d->stats.disabled);
    StepSeconds(0.1f);
    EXPECT_FALSE(d->stats.disabled);
    EXPECT_TRUE(d->timedModifiers().empty());
}

TEST_F(CharacterDataTest, HealthModifierRescalesHealthRoundingHalvesToEven) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    CharacterData* d = goblin->characterData();
    Hit(goblin, nullptr, 25);
    // Health stood at 75 of 100. The maximum grows to 150 and the fraction is kept, which gives 75
    // * 1.5 = 112.5 before rounding.
    d->AddTimedModifier(MakeModifier(Mode::Percentage, MakeStats(50, 0, 0, 0)), 1.0f, "Boost");
    EXPECT_EQ(d->stats.health, 150.0f);
    EXPECT_EQ(d->health(), 112.0f);  // 112.5 rounds to the even 112
    // A slow changes no health: the health stays as it is.
    d->AddTimedModifier(MakeModifier(Mode::Percentage, MakeStats(0, 0, 0, -50)), 0.5f, "DecreaseMoveSpeed");
    EXPECT_EQ(d->health(), 112.0f);
    // Both modifiers apply to the base stats at once: -50 % of 3 is floored to -2 and leaves 1,
    // while the boosted maximum of 150 stays.
    EXPECT_EQ(d->stats.moveSpeed, 1.0f);
    StepSeconds(0.55f);  // the slow ends alone
    EXPECT_EQ(d->stats.moveSpeed, 3.0f);
    EXPECT_EQ(d->stats.health, 150.0f);
    // The boost ends: back to 100; with no health modifier left the health
    // is not rescaled and stays above the maximum until the next change.
    StepSeconds(0.5f);
    EXPECT_EQ(d->stats.health, 100.0f);
    EXPECT_EQ(d->health(), 112.0f);
    // 112 - 2 is 110, still above the maximum of 100, so this small hit costs 12 health in effect:
    // the cap is applied on every change.
    Hit(goblin, nullptr, 2);
    EXPECT_EQ(d->health(), 100.0f);
}

TEST_F(CharacterDataTest, TwoKnockBacksSettleOneTenthOfASecondAfterTheSecond) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    CharacterData* d = goblin->characterData();
    StepFrames(1);
    d->KnockBack({0, 0, 1}, 2.0f);
    // The capsule turns solid for the length of the push and becomes a trigger again when it
    // settles.
    EXPECT_FALSE(goblin->collider()->isTrigger);
    StepFrames(3);  // 0.05 s
    d->KnockBack({0, 0, 1}, 2.0f);
    StepFrames(5);  // 0.083 s after the second: the first settle would have run by now
    EXPECT_GT(goblin->rigidbody()->velocity.z, 0.0f);
    EXPECT_FALSE(goblin->collider()->isTrigger);
    // Seven frames, about 0.117 s, have now passed since the second push, so its settle at 0.1 s
    // has run. It stops the body and restores the trigger.
    StepFrames(2);
    EXPECT_EQ(goblin->rigidbody()->velocity, Vector3::zero());
    EXPECT_TRUE(goblin->collider()->isTrigger);
    EXPECT_GT(goblin->transform()->position().z, 6.0f);
    EXPECT_EQ(Lines("KnockBack"), 2);
}

TEST_F(CharacterDataTest, AttachingAKindTwiceKeepsOneCopyWithTheSecondTime) {
    Character* goblin = Enemy("Goblin", {2, 0, 6});
    CharacterData* d = goblin->characterData();
    d->AddVFX(VFXType::Debuff_Fire, {0, 1.5f, 0}, 3.0f);
    auto first = d->AttachedVFXOf(VFXType::Debuff_Fire);
    ASSERT_TRUE(first);
    // The second time replaces the first even though it is shorter. The same copy is kept, so the
    // pointer taken above still refers to the effect in use.
    d->AddVFX(VFXType::Debuff_Fire, {0, 1.5f, 0}, 0.5f);
    EXPECT_EQ(d->attachedVFX().size(), 1u);
    EXPECT_EQ(d->AttachedVFXOf(VFXType::Debuff_Fire), first);
    EXPECT_EQ(first->Timer, 0.5f);
    // It shows over the figure and goes with it.
    StepFrames(1);
    EXPECT_EQ(first->Effect->transform()->position(), Vector3(2, 1.5f, 6));
    goblin->transform()->SetPosition({4, 0, 6});
    StepFrames(1);
    EXPECT_EQ(first->Effect->transform()->position(), Vector3(4, 1.5f, 6));
    // Two frames have already run on the timer, so another half second is sure to pass its end.
    // The copy is then switched off and taken from the list.
    StepSeconds(0.5f);
    EXPECT_FALSE(d->AttachedVFXOf(VFXType::Debuff_Fire));
    EXPECT_FALSE(first->Effect->activeSelf());
}

TEST_F(CharacterDataTest, AttachedEffectsEndOnePerFrame) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    CharacterData* d = goblin->characterData();
    d->AddVFX(VFXType::Debuff_Fire, {0, 1.5f, 0}, 0.09f);
    d->AddVFX(VFXType::Debuff_Ice, {0, 1.5f, 0}, 0.09f);
    d->AddVFX(VFXType::Debuff_Stun, {0, 3, 0}, 0.09f);
    // At 60 frames a second 0.09 s is used up in the sixth frame. Since the walk stops at the
    // ended effect, those after it miss that tick, which puts each one a frame behind the one
    // before it.
    StepFrames(6);  // the first timer runs out; the walk stops there
    ASSERT_EQ(d->attachedVFX().size(), 2u);
    EXPECT_EQ(d->attachedVFX()[0].type, VFXType::Debuff_Ice);
    StepFrames(1);
    ASSERT_EQ(d->attachedVFX().size(), 1u);
    EXPECT_EQ(d->attachedVFX()[0].type, VFXType::Debuff_Stun);
    StepFrames(1);
    EXPECT_TRUE(d->attachedVFX().empty());
}

TEST_F(CharacterDataTest, AttachedEffectsSurviveTheirFigure) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    goblin->characterData()->AddVFX(VFXType::Debuff_Poison, {0, 1.5f, 0}, 5.0f);
    auto copy = goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Poison);
    ASSERT_TRUE(copy);
    // The effect objects are not owned by the figure. Its destruction has to hand them back, or
    // the pool would lose a copy with each figure that dies while burning or poisoned.
    Object::Destroy(goblin->gameObject());
    StepFrames(1);
    ASSERT_TRUE(copy->Effect);  // back in the pool, hidden at the origin
    EXPECT_FALSE(copy->Effect->activeSelf());
    EXPECT_EQ(copy->Effect->transform()->position(), Vector3::zero());
    // and it serves again
    for (int i = 0; i < 3; ++i) VFXManager::PlayVFX(VFXType::Debuff_Poison, Vector3(1, 1, 1));
    EXPECT_TRUE(copy->Effect->activeSelf());
}

TEST_F(CharacterDataTest, SwitchedOffFigureEndsItsEffects) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    goblin->characterData()->AddVFX(VFXType::Debuff_Ice, {0, 1.5f, 0}, 5.0f);
    auto copy = goblin->characterData()->AttachedVFXOf(VFXType::Debuff_Ice);
    ASSERT_TRUE(copy);
    // No frame is stepped after this call: the effects end within SetActive itself, not at the
    // next update.
    goblin->gameObject()->SetActive(false);
    EXPECT_FALSE(copy->Effect->activeSelf());
    EXPECT_TRUE(goblin->characterData()->attachedVFX().empty());
}

TEST_F(CharacterDataTest, DeadFigureTakesNoNewEffect) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 10.0f);
    goblin->characterData()->AddVFX(VFXType::Debuff_Fire, {0, 1.5f, 0}, 5.0f);
    // The death removes the fire effect, and from then on AddVFX adds nothing, so a dead figure
    // cannot collect effects that nobody would end.
    Hit(goblin, nullptr, 20);
    EXPECT_TRUE(goblin->characterData()->attachedVFX().empty());
    goblin->characterData()->AddVFX(VFXType::Debuff_Ice, {0, 1.5f, 0}, 5.0f);
    EXPECT_TRUE(goblin->characterData()->attachedVFX().empty());
}

TEST_F(CharacterDataTest, ChangeLevelZeroStillGrowsHealthAndCelebrates) {
    Character* archer = Player({0, 0, 0}, 0, 100.0f);
    CharacterData* d = archer->characterData();
    // Writing the field directly changes only the number. The maximum is still 100, so the growth
    // seen below comes from ChangeLevel alone.
    d->level = 3;
    d->experience = 2.0f;
    std::vector<int> levels;
    d->OnLevelSet.AddListener([&](int l) { levels.push_back(l); });
    Hit(archer, nullptr, 50);
    // A change of 0 still applies the growth of the current level, 10 * 3 health and damage 2 * 3.
    // The half-full health keeps its fraction, 50 of 100 becoming 65 of 130, and the experience is
    // dropped.
    d->ChangeLevel(0);
    EXPECT_EQ(d->level, 3);
    EXPECT_EQ(d->experience, 0.0f);
    EXPECT_EQ(d->stats.health, 130.0f);
    EXPECT_EQ(d->stats.damage, 6);
    EXPECT_EQ(d->health(), 65.0f);
    EXPECT_EQ(levels, std::vector<int>{3});
    auto effect = d->AttachedVFXOf(VFXType::Buff_LevelUp);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Timer, 1.5f);
    ASSERT_EQ(haptics->requests.size(), 1u);
    EXPECT_EQ(haptics->requests[0].preset, HapticPreset::MediumImpact);
}

TEST_F(CharacterDataTest, FullLevelBarRaisesTheLevelAndHealsAFifth) {
    Character* archer = Player({0, 0, 0}, 0, 100.0f);
    CharacterData* d = archer->characterData();
    Hit(archer, nullptr, 60);
    d->IncreaseLevel();
    EXPECT_EQ(d->level, 2);
    EXPECT_EQ(d->stats.health, 120.0f);
    // The 40 health left first scale with the maximum to 48, then a fifth of the new maximum, 24,
    // is added for 72. The factor 1.2 has no exact float form, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(d->health(), 40.0f * 1.2f + 24.0f);
}

TEST_F(CharacterDataTest, StartLevelAddsItsHealthOnEveryCall) {
    Character* archer = Player({0, 0, 0}, 0, 100.0f);
    CharacterData* d = archer->characterData();
    d->UpdateStartLevel(3, true);
    EXPECT_EQ(d->level, 3);
    EXPECT_EQ(d->stats.health, 130.0f);
    EXPECT_EQ(d->health(), 130.0f);
    EXPECT_FALSE(d->AttachedVFXOf(VFXType::Buff_LevelUp));
    Hit(archer, nullptr, 30);
    // The growth goes on top of the earlier call: 130 + 40 is 170, not 100 + 40. Health is filled
    // to the new maximum, whereas ChangeLevel would keep the fraction left by the hit.
    d->UpdateStartLevel(4, false);  // the upgrade bought on the start screen
    EXPECT_EQ(d->stats.health, 170.0f);
    EXPECT_EQ(d->health(), 170.0f);
    EXPECT_EQ(d->stats.damage, 8);
    // A free-standing burst over the figure, not attached; no haptic.
    EXPECT_FALSE(d->AttachedVFXOf(VFXType::Buff_LevelUp));
    EXPECT_TRUE(haptics->requests.empty());
}

TEST_F(CharacterDataTest, NewElementalEffectReplacesTheOneOfItsTypeOnly) {
    Character* goblin = Enemy("Goblin", {0, 0, 6});
    CharacterData* d = goblin->characterData();
    d->AddElementalEffect(std::make_unique<ElementalEffect>(3.0f, DamageType::Fire, 5, 1.0f), nullptr);
    d->AddElementalEffect(std::make_unique<ElementalEffect>(3.0f, DamageType::Poison, 2, 1.0f), nullptr);
    StepSeconds(1.0f);
    // The new fire effect takes the old one's place at index 0 with its own damage and time.
    // Poison keeps running, with about 2 s of its 3 left, and the 2.1 bound below allows for frame
    // rounding.
    d->AddElementalEffect(std::make_unique<ElementalEffect>(4.0f, DamageType::Fire, 9, 0.5f), nullptr);
    ASSERT_EQ(d->elementalEffects().size(), 2u);
    auto* fire = dynamic_cast<const ElementalEffect*>(d->elementalEffects()[0].get());
    auto* poison = dynamic_cast<const ElementalEffect*>(d->elementalEffects()[1].get());
    ASSERT_TRUE(fire && poison);
    EXPECT_EQ(fire->damage(), 9);
    EXPECT_EQ(fire->currentTime(), 4.0f);  // full time again
    EXPECT_EQ(poison->damageType(), DamageType::Poison);
    EXPECT_LT(poison->currentTime(), 2.1f);
}
