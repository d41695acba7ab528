#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// The game's one random generator (PCG32), seedable for reproducible runs.
struct Random {
    static void InitState(uint64_t seed);
    /// Uniform in [min, max): max is excluded; returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform in [0, 1], both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    /// Next raw 32-bit output.
    static uint32_t NextUInt();
};
