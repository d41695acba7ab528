/*
 * Maps a haptic preset to fixed pulse and pause lengths in milliseconds.
 */
#include "platform/web/VibrationPatterns.h"

std::vector<int> VibrationPattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {8};
        case HapticPreset::LightImpact: return {12};
        case HapticPreset::SoftImpact: return {18};
        case HapticPreset::MediumImpact: return {25};
        case HapticPreset::RigidImpact: return {30};
        case HapticPreset::HeavyImpact: return {45};
        // 20 ms on, 60 off, 35 on: 115 ms in all.
        case HapticPreset::Success: return {20, 60, 35};
        case HapticPreset::Warning: return {40, 90, 40};
        case HapticPreset::Failure: return {50, 60, 50, 60, 80};
        case HapticPreset::None: return {};
    }
    // Reached only by a value outside the listed presets.
    return {};
}
