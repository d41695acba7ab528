#include "platform/web/VibrationPatterns.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

int OnTime(const std::vector<int>& pattern) {
    int on = 0;
    for (size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
    return on;
}

// The browser takes on/off lengths in ms: every preset but None vibrates,
// with an odd count (it ends on a pulse), positive lengths and a whole
// pattern short enough for the moment it marks.
TEST(VibrationPatternsTest, EveryPresetButNoneIsAShortPositivePattern) {
    for (int i = 0; i <= static_cast<int>(HapticPreset::None); ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        SCOPED_TRACE(ToString(preset));
        const std::vector<int> pattern = VibrationPattern(preset);
        if (preset == HapticPreset::None) {
            EXPECT_TRUE(pattern.empty());
            continue;
        }
        ASSERT_FALSE(pattern.empty());
        EXPECT_EQ(pattern.size() % 2, 1u);
        for (int ms : pattern) EXPECT_GT(ms, 0);
        EXPECT_LE(std::accumulate(pattern.begin(), pattern.end(), 0), 400);
    }
}

// Impacts are one pulse that grows with the impact's weight; the
// notifications are several pulses, a failure the longest buzz.
TEST(VibrationPatternsTest, ImpactsGrowWithWeightAndNotificationsPulse) {
    const HapticPreset lightToHeavy[] = {HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::SoftImpact,
                                         HapticPreset::MediumImpact, HapticPreset::RigidImpact,
                                         HapticPreset::HeavyImpact};
    for (size_t i = 0; i < std::size(lightToHeavy); ++i) {
        SCOPED_TRACE(ToString(lightToHeavy[i]));
        EXPECT_EQ(VibrationPattern(lightToHeavy[i]).size(), 1u);
        if (i > 0) {
            EXPECT_GT(OnTime(VibrationPattern(lightToHeavy[i])), OnTime(VibrationPattern(lightToHeavy[i - 1])));
        }
    }
    for (HapticPreset p : {HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure}) {
        SCOPED_TRACE(ToString(p));
        EXPECT_GE(VibrationPattern(p).size(), 3u);
    }
    EXPECT_GT(OnTime(VibrationPattern(HapticPreset::Failure)), OnTime(VibrationPattern(HapticPreset::Warning)));
    EXPECT_GT(OnTime(VibrationPattern(HapticPreset::Warning)), OnTime(VibrationPattern(HapticPreset::Success)));
}

}  // namespace
