#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Random.h"

namespace {
std::vector<uint32_t> GameDraws(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
    return out;
}
}  // namespace

// However many draws the effects and the sounds make in between, the game
// stream of a seed gives the same numbers: looks never change play.
TEST(RandomStreamsTest, EffectAndSoundDrawsLeaveTheGameStreamAlone) {
    Random::InitState(42);
    const std::vector<uint32_t> alone = GameDraws(8);
    Random::InitState(42);
    std::vector<uint32_t> mixed;
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < i * 7; ++k) Random::Effects().value();
        if (i % 2) Random::Sound().Range(0, 5);
        mixed.push_back(Random::NextUInt());
    }
    EXPECT_EQ(mixed, alone);
}

// Each purpose has its own sequence of the seed, and a seed gives the same
// sequences every time.
TEST(RandomStreamsTest, EachPurposeDrawsItsOwnSequence) {
    Random::InitState(7);
    const uint32_t game = Random::NextUInt(), effects = Random::Effects().NextUInt(), sound = Random::Sound().NextUInt();
    EXPECT_NE(game, effects);
    EXPECT_NE(game, sound);
    EXPECT_NE(effects, sound);
    Random::InitState(7);
    EXPECT_EQ(Random::Sound().NextUInt(), sound);
    EXPECT_EQ(Random::NextUInt(), game);
}
