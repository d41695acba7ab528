/*
 * Runs one generator per RandomPurpose, all seeded together by InitState. Every draw goes through
 * NextUInt, so an extra draw shifts all later results of that stream but leaves the others alone.
 */
#include "engine/math/Random.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {

// The Game stream keeps the sequence the single generator always had, so a
// seed plays the same gates as before the streams were split.
constexpr uint64_t kGameStream = 0x14057b7ef767814fULL;

std::array<RandomStream, static_cast<size_t>(RandomPurpose::Count)>& Streams() {
    static std::array<RandomStream, static_cast<size_t>(RandomPurpose::Count)> streams;
    return streams;
}

}  // namespace

// The increment must be odd for the full period, and the shift drops the top bit of stream. The
// second step mixes the seed in before the first draw.
void RandomStream::Seed(uint64_t seed, uint64_t stream) {
    _state = 0;
    _inc = (stream << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

uint32_t RandomStream::NextUInt() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Widened because max - min can overflow int. For a span of 10 limit is 4294967290, and the
    // draws above that are thrown away.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float RandomStream::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 RandomStream::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 RandomStream::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Vectors of length 0.01 or less are redrawn, since normalising them would magnify
        // rounding.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Quaternion RandomStream::rotation() {
    // Shoemake's uniform rotation
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

void Random::InitState(uint64_t seed) {
    auto& streams = Streams();
    for (size_t i = 0; i < streams.size(); ++i) streams[i].Seed(seed, kGameStream + i);
}

RandomStream& Random::Stream(RandomPurpose purpose) {
    const auto i = static_cast<size_t>(purpose);
    auto& streams = Streams();
    // An out-of-range purpose, Count included, draws from the Game stream and so shifts play.
    return streams[i < streams.size() ? i : 0];
}
