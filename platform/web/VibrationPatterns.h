#pragma once
#include <vector>

#include "engine/haptics/Haptics.h"

/// The vibration a preset plays on a phone's motor, as the browser's
/// vibrate call takes it: milliseconds on, off, on, ... Empty for None.
/// Impacts are one pulse whose length grows with their weight; the
/// notification presets are two or three pulses that read apart by feel.
std::vector<int> VibrationPattern(HapticPreset preset);
