/*
 * Every random value here comes from one shared generator, so the same seed and the same order of
 * calls replay the same results. NextUInt yields the raw bits, value and Range scale them, and the
 * sphere and circle helpers redraw until a sample fits, so they use a varying number of draws.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace {

struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // Masking with 31 keeps the left shift below 32 when rot is 0; both halves are then the
        // same value.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }

    void Seed(uint64_t seed) {
        state = 0;
        // The low bit keeps the increment odd, which the generator needs for its full period.
        inc = (0x14057b7ef767814fULL << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Generator() {
    static Pcg32 g;
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) { Generator().Seed(seed); }

uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // With span 6, limit is 4294967292, so the top four raw values are drawn again.
    uint32_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Very short samples are redrawn because their direction is imprecise and normalized turns
        // the shortest into zero.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    // Shoemake's uniform rotation
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}
