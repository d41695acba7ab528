#include "game/combat/ElementalEffect.h"

#include "tests/game/combat/CombatFixture.h"

namespace {
class ElementalEffectTest : public CombatFixture {
protected:
    void Burn(Character* target, Character* source, float duration, DamageType type, int damage, float interval) {
        target->characterData()->AddElementalEffect(std::make_unique<ElementalEffect>(duration, type, damage, interval),
                                                    source);
    }
    /// Steps frames of dt seconds, noting the frames in which health dropped.
    std::vector<int> TickFrames(Character* target, float dt, int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            const float before = Health(target);
            scene->Step(dt);
            if (Health(target) < before) out.push_back(f);
        }
        return out;
    }
};

struct TickCase {
    const char* name;
    int fps;
    std::vector<int> tickFrames;
    /// Frame after which the effect is gone.
    int removedAfter;
    float stepTime = 1.0f / 60.0f;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class DamageOverTimeTicks : public ElementalEffectTest, public ::testing::WithParamInterface<TickCase> {};
}  // namespace

// Duration 3, interval 1, damage 5: the time since the last tick must exceed
// the interval and restarts from 0, so the count depends on the step length;
// 30 fps frames run as two 1/60 s steps and tick as 60 fps frames do (in the
// frame that holds the 61st and 122nd step). Without the steps (a
// maximumStepTime of 0) each 30 fps frame is one step and ticks thrice.
TEST_P(DamageOverTimeTicks, TickWhenTheIntervalIsExceeded) {
    const TickCase& c = GetParam();
    Time::maximumStepTime = c.stepTime;
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    Burn(goblin, nullptr, 3.0f, DamageType::Fire, 5, 1.0f);
    const float dt = 1.0f / static_cast<float>(c.fps);
    EXPECT_EQ(TickFrames(goblin, dt, c.removedAfter - 1), c.tickFrames);
    EXPECT_EQ(goblin->characterData()->elementalEffects().size(), 1u);
    EXPECT_TRUE(TickFrames(goblin, dt, 1).empty());
    EXPECT_TRUE(goblin->characterData()->elementalEffects().empty());
    EXPECT_EQ(Health(goblin), 100.0f - 5.0f * static_cast<float>(c.tickFrames.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageOverTimeTicks,
                         ::testing::Values(TickCase{"At60FpsTwice", 60, {61, 122}, 181},
                                           TickCase{"At30FpsAsAt60", 30, {31, 61}, 91},
                                           TickCase{"At30FpsInOneStepThrice", 30, {30, 60, 90}, 91, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementalEffectTest, IntervalZeroTicksEveryFrame) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    Burn(goblin, nullptr, 0.09f, DamageType::Poison, 1, 0.0f);
    EXPECT_EQ(TickFrames(goblin, kFrame, 8), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ElementalEffectTest, BurnRefreshedFasterThanItsIntervalNeverTicks) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    for (int i = 0; i < 6; ++i) {
        Burn(goblin, nullptr, 3.0f, DamageType::Fire, 5, 1.0f);
        StepSeconds(0.5f);
    }
    EXPECT_EQ(Health(goblin), 100.0f);
}

TEST_F(ElementalEffectTest, BurnAndPoisonTickSideBySide) {
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 100.0f);
    Burn(goblin, nullptr, 3.0f, DamageType::Fire, 5, 1.0f);
    Burn(goblin, nullptr, 3.0f, DamageType::Poison, 2, 0.5f);
    StepSeconds(3.1f);
    // Fire: 2 ticks of 5; poison: a tick each 30 frames, 6 of 2.
    EXPECT_EQ(Health(goblin), 100.0f - 10.0f - 12.0f);
    EXPECT_TRUE(goblin->characterData()->elementalEffects().empty());
}

TEST_F(ElementalEffectTest, KillingTickRewardsThePlayerSourceOnce) {
    Character* archer = Player();
    Character* goblin = Enemy("Goblin", {0, 0, 6}, 8.0f, 2);
    int deaths = 0;
    goblin->OnDeathAction.AddListener([&] { ++deaths; });
    const int money = data->Money();
    Burn(goblin, archer, 5.0f, DamageType::Fire, 5, 0.5f);
    StepSeconds(3.0f);  // dead after 1 s; the figure is switched off at 3.5 s
    EXPECT_TRUE(goblin->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(data->Money(), money + 20);
    EXPECT_EQ(archer->characterData()->experience, 2.0f);
    // The burn runs on over the dead figure and changes nothing more.
    ASSERT_EQ(goblin->characterData()->elementalEffects().size(), 1u);
    EXPECT_EQ(Health(goblin), 0.0f);
}
