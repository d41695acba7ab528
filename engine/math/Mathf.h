#pragma once
#include <cmath>
#include <limits>

/// Scalar helpers with the game's conventions (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Epsilon = 1.401298e-45f;

    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Pow(float a, float b) { return std::pow(a, b); }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    /// a + b held at the ends of the int range instead of overflowing
    /// (money, scores, counters: a sum past the end stays at the end).
    static int AddSaturated(int a, int b) {
        int r;
        if (__builtin_add_overflow(a, b, &r))
            return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        return r;
    }
    /// a - b held at the ends of the int range.
    static int SubtractSaturated(int a, int b) {
        int r;
        if (__builtin_sub_overflow(a, b, &r))
            return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        return r;
    }
    /// a * b held at the ends of the int range.
    static int MultiplySaturated(int a, int b) {
        int r;
        if (__builtin_mul_overflow(a, b, &r))
            return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        return r;
    }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    /// Interpolates with t clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to 0..1 (0 when a == b).
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

    /// Loops t into 0..length.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    /// Runs t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// Hermite ease between from and to, t clamped to 0..1.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// Moves current toward target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    /// Shortest signed difference of two angles in degrees, in -180..180.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    /// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static float Round(float v) { return std::nearbyint(v); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    /// Critically damped smoothing toward target. velocity is kept by the
    /// caller between frames; smoothTime is clamped to at least 0.0001 s.
    /// Never overshoots: when the result passes target it lands on it and the
    /// velocity is zeroed.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime);

    /// Coefficients of one critically damped step: omega = 2 / T (T clamped
    /// to at least 0.0001 s) and the decay k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3)
    /// with x = omega * dt.
    struct DampStep {
        float omega;
        float k;
    };
    static DampStep SmoothDampStep(float smoothTime, float deltaTime) {
        float omega = 2.0f / Max(0.0001f, smoothTime);
        float x = omega * deltaTime;
        return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
    }
};
