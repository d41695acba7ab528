#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// One seeded sequence of random numbers (PCG32).
class RandomStream {
public:
    /// Starts the sequence over from seed; stream picks one of 2^63
    /// independent sequences of the same seed.
    void Seed(uint64_t seed, uint64_t stream);
    /// Uniform in [min, max): max is excluded; returns min when max <= min.
    int Range(int min, int max);
    /// Uniform in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform in [0, 1], both ends included.
    float value();
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Quaternion rotation();
    /// Next raw 32-bit output.
    uint32_t NextUInt();
    /// Where the sequence stands (two streams that drew alike agree).
    uint64_t state() const { return _state; }

private:
    uint64_t _state = 0x853c49e6748fea9bULL;
    uint64_t _inc = 0xda3e39cb94b95bdbULL;
};

/// What a stream of random numbers is for. Each purpose draws from its own
/// stream, all seeded from the one run seed, so that how many draws one
/// purpose makes (more particles, a sound switched off) never changes what
/// another draws.
enum class RandomPurpose : int {
    /// Everything that decides play: gates, critical hits, abilities, attacks.
    Game = 0,
    /// Looks only: particles, wobbles.
    Effects,
    /// Which variant of a sound plays.
    Sound,
    Count
};

/// The game's random numbers. The plain functions draw from the Game stream;
/// Effects() and Sound() hand out the others.
struct Random {
    /// Seeds every stream from seed (reproducible runs).
    static void InitState(uint64_t seed);
    static RandomStream& Stream(RandomPurpose purpose);
    static RandomStream& Effects() { return Stream(RandomPurpose::Effects); }
    static RandomStream& Sound() { return Stream(RandomPurpose::Sound); }
    /// The Game stream's position, to compare two runs frame by frame.
    static uint64_t StateFingerprint() { return Stream(RandomPurpose::Game).state(); }

    // ---- the Game stream ----
    /// Uniform in [min, max): max is excluded; returns min when max <= min.
    static int Range(int min, int max) { return Stream(RandomPurpose::Game).Range(min, max); }
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max) { return Stream(RandomPurpose::Game).Range(min, max); }
    /// Uniform in [0, 1], both ends included.
    static float value() { return Stream(RandomPurpose::Game).value(); }
    static Vector3 insideUnitSphere() { return Stream(RandomPurpose::Game).insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Stream(RandomPurpose::Game).insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Stream(RandomPurpose::Game).onUnitSphere(); }
    static Quaternion rotation() { return Stream(RandomPurpose::Game).rotation(); }
    /// Next raw 32-bit output.
    static uint32_t NextUInt() { return Stream(RandomPurpose::Game).NextUInt(); }
};
