#include "game/ui/SlidingFill.h"

#include <gtest/gtest.h>

TEST(SlidingFill, PositionClampsTheFractionBetweenEmptyAndFull) {
    struct Case {
        float progress;
        Vector2 position;
    };
    const Case cases[] = {{0.0f, {-590, 0}}, {1.0f, {0, 0}}, {0.5f, {-295, 0}},
                          {1.5f, {0, 0}},    {-1.0f, {-590, 0}}, {0.25f, {-442.5f, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(SlidingFill::Position({-590, 0, 0}, c.progress), c.position) << c.progress;
    // y of the empty offset is used too, z is not
    EXPECT_EQ(SlidingFill::Position({-100, 40, 7}, 0.5f), Vector2(-50, 20));
}
