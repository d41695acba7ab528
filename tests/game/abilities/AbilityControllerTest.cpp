/*
 * Checks how the controller registers the abilities listed in _abilities and runs the timed ones
 * in rotation. The tests fill that list before the first step, because the figure registers its
 * abilities when it starts. From then on, while the boss has a target, a pause of about 5 s is
 * followed by the ability's slot, which lasts for its timer, and then by the pause before the next
 * one. The tests step the clock to chosen points of that cycle and read use counts, use times and
 * log lines.
 */
#include "game/abilities/AbilityController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/abilities/CloningAbility.h"
#include "tests/game/abilities/AbilityFixture.h"

namespace {

using AbilityControllerTest = AbilityFixture;

TEST_F(AbilityControllerTest, RegistersEachAssetOnceAndSchedulesOnlyPassiveOnes) {
    // After the name come the timer and the chance. For a passive ability, a timer above 0 means
    // the timed list and a chance above 0 the chance list, so Both lands in both and Idle in
    // neither.
    auto twice = Counting("Twice", 2.0f);
    auto both = Counting("Both", 2.0f, 30.0f);
    auto chance = Counting("Chance", 0.0f, 30.0f);
    auto active = Counting("Active", 2.0f, 0.0f, AbilityType::Active);
    auto idle = Counting("Idle", 0.0f);
    EnemyCharacter* boss = Boss();
    for (auto& a : {twice, both, twice, chance, active, idle}) abilities->_abilities.emplace_back(a);
    StepFrames(1);  // the figure starts and registers its abilities
    // Six entries give five records: the repeated asset raises its record to level 2 instead of
    // adding another.
    ASSERT_EQ(abilities->abilitiesData().size(), 5u);
    EXPECT_EQ(abilities->character(), boss);
    struct Case {
        const char* name;
        int level;
        bool timed, chanced;
    };
    const Case cases[] = {{"Twice", 2, true, false},
                          {"Both", 1, true, true},
                          {"Chance", 1, false, true},
                          {"Active", 1, false, false},
                          {"Idle", 1, false, false}};
    // Compares addresses, so the lists must point at the very records that FindAbilityData
    // returns.
    auto listed = [](const std::vector<AbilityData*>& list, const AbilityData* d) {
        return std::find(list.begin(), list.end(), d) != list.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityData* d = abilities->FindAbilityData(c.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->level, c.level);
        EXPECT_EQ(d->source(), boss);
        EXPECT_EQ(listed(abilities->passiveTimedAbilities(), d), c.timed);
        EXPECT_EQ(listed(abilities->passiveChanceAbilities(), d), c.chanced);
    }
    EXPECT_EQ(abilities->passiveTimedAbilities().size(), 2u);
    EXPECT_EQ(Lines("AbilityController>AddAbility>abilities[Twice].level = 1"), 1);
    EXPECT_EQ(Lines("AbilityController>AddAbility>abilities[Twice].level = 2"), 1);
    EXPECT_EQ(Lines("AbilityController>AddAbility>abilities[Idle].level = 1"), 1);
    // with a target for a long while, only the two timed ones are ever used
    boss->Target = Archer({0, 0, 30});
    StepSeconds(30.0f);
    EXPECT_GT(twice->uses, 0);
    EXPECT_GT(both->uses, 0);
    EXPECT_EQ(chance->uses + active->uses + idle->uses, 0);
}

// Counted from the target's arrival, A is used at 5 s, B at 5 + 3 + 5 = 13 s and A again at 13 + 2
// + 5 = 20 s. The run stops at 21 s, inside A's second slot.
TEST_F(AbilityControllerTest, RotatesTimedAbilitiesWithAPauseBeforeEachSlot) {
    auto a = Counting("A", 3.0f);
    auto b = Counting("B", 2.0f);
    EnemyCharacter* boss = Boss();
    abilities->_abilities = {AssetRef<Ability>(a), AssetRef<Ability>(b)};
    StepSeconds(2.0f);  // nothing runs without a target
    // Time without a target must not count towards the pause, or A would come 2 s early.
    EXPECT_EQ(abilities->abilityElapsed(), 0.0f);
    boss->Target = Archer({0, 0, 30});
    const float start = Time::time;
    StepSeconds(21.0f);
    // A about 5 s after the target came, B 5 s after A's slot, then A again
    ASSERT_EQ(a->useTimes.size(), 2u);
    ASSERT_EQ(b->useTimes.size(), 1u);
    EXPECT_NEAR(a->useTimes[0] - start, 5.0f, 3 * kFrame);
    EXPECT_NEAR(b->useTimes[0] - a->useTimes[0], 3.0f + 5.0f, 3 * kFrame);
    EXPECT_NEAR(a->useTimes[1] - b->useTimes[0], 2.0f + 5.0f, 3 * kFrame);
    EXPECT_EQ(Lines("Next Ability A"), 2);
    EXPECT_EQ(Lines("Next Ability B"), 1);
    // A's second slot would end at 23 s, so only its first has finished.
    EXPECT_EQ(Lines("TimedAbilityFinished A"), 1);
    EXPECT_EQ(Lines("TimedAbilityFinished B"), 1);
    // After B the index wraps back to the first ability.
    EXPECT_EQ(abilities->timedAbilityIndex(), 0);
}

TEST_F(AbilityControllerTest, SlotFreezesWithoutATargetAndResumesWhenOneReturns) {
    auto a = Counting("A", 3.0f);
    EnemyCharacter* boss = Boss();
    abilities->_abilities = {AssetRef<Ability>(a)};
    PlayerCharacter* archer = Archer({0, 0, 30});
    boss->Target = archer;
    // The 5 s pause and about 1 s of the slot.
    StepSeconds(6.0f);
    ASSERT_EQ(a->uses, 1);
    AbilityData* slot = abilities->currentTimedAbilityData();
    ASSERT_NE(slot, nullptr);
    const float spent = slot->timer();
    boss->Target = nullptr;
    StepSeconds(2.0f);
    EXPECT_EQ(abilities->currentTimedAbilityData(), slot);
    EXPECT_EQ(slot->timer(), spent);
    boss->Target = archer;
    // With about 1 s spent this steps 1.9 s, stopping 0.1 s short of the slot's end; the 0.2 s
    // below crosses it.
    StepSeconds(3.0f - spent - 0.1f);
    EXPECT_EQ(abilities->currentTimedAbilityData(), slot);  // not restarted: it ends on its first timer
    StepSeconds(0.2f);
    EXPECT_EQ(abilities->currentTimedAbilityData(), nullptr);
    // The same slot went on, so the target's return did not cause a second use.
    EXPECT_EQ(a->uses, 1);
}

TEST_F(AbilityControllerTest, AnAbilityWhoseActionEndsIsUsedAgainWithinItsSlot) {
    // ends at once, as an action refused by its guard does: used every frame of the slot
    struct Ending : public CountingAbility {
        void OnUse(Character* t, Character* s, AbilityData& d, int l) override {
            CountingAbility::OnUse(t, s, d, l);
            // Reporting the end inside the use leaves the record free, so the controller uses it
            // again on the next frame. A plain counting ability reports nothing and is used once
            // per slot.
            d.OnPostUse();
        }
    };
    auto a = std::make_shared<Ending>();
    a->name = "Ending";
    a->timer = 1.0f;
    EnemyCharacter* boss = Boss();
    abilities->_abilities = {AssetRef<Ability>(a)};
    boss->Target = Archer({0, 0, 30});
    StepSeconds(5.0f + 1.0f + 0.5f);
    // One use per frame over a 1 s slot at 60 frames per second, plus the one that opens it. The
    // last half second falls in the next pause and adds none.
    EXPECT_NEAR(a->uses, 61, 2);
    EXPECT_EQ(a->ends, a->uses);
}

TEST_F(AbilityControllerTest, ASlotIsFrozenWhileItsOwnerIsDead) {
    auto a = Counting("A", 3.0f);
    EnemyCharacter* boss = Boss();
    abilities->_abilities = {AssetRef<Ability>(a)};
    boss->Target = Archer({0, 0, 30});
    StepSeconds(5.5f);
    ASSERT_EQ(a->uses, 1);
    const float spent = abilities->currentTimedAbilityData()->timer();
    // Only the flag is set, so the freeze must come from the death and not from a lost target.
    boss->isDead = true;  // as if killed, with the target kept
    // Twice the 2.5 s left in the slot, so a slot that kept running would have finished.
    StepSeconds(5.0f);
    EXPECT_EQ(abilities->currentTimedAbilityData()->timer(), spent);
    EXPECT_EQ(Lines("TimedAbilityFinished A"), 0);
}

TEST_F(AbilityControllerTest, CloningAbilityOccupiesItsSlotAndDoesNothing) {
    auto cloning = std::make_shared<CloningAbility>();
    cloning->name = "CloningAbility";
    cloning->timer = 2.0f;
    EnemyCharacter* boss = Boss();
    abilities->_abilities = {AssetRef<Ability>(cloning)};
    boss->Target = Archer({0, 0, 30});
    // Just past the 5 s pause, so the slot has only begun; the 2 s below carry it past its end.
    StepSeconds(5.1f);
    EXPECT_EQ(Lines("Next Ability CloningAbility"), 1);
    ASSERT_NE(abilities->currentTimedAbilityData(), nullptr);
    EXPECT_TRUE(abilities->currentTimedAbilityData()->isActive());
    StepSeconds(2.0f);
    EXPECT_EQ(Lines("TimedAbilityFinished CloningAbility"), 1);
    EXPECT_EQ(boss->transform()->position(), Vector3::zero());
    EXPECT_EQ(Health(boss->Target.Get()), 100.0f);
}

}  // namespace
