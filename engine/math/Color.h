/*
 * A small value type for colour arithmetic, in which the operators treat alpha like the other
 * channels and do not clamp. Lerp depends on that, since y - x can be negative in any channel.
 */
#pragma once

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha too: white * 0.5 is half transparent as well as grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(Color o) const {
        // Squared difference below 1e-10, so channels closer than about 0.00001 count as equal.
        // Such equality does not chain: a == b and b == c do not ensure a == c.
        auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
    }
    bool operator!=(Color o) const { return !(*this == o); }

    /// Interpolates with t clamped to 0..1.
    static Color Lerp(Color x, Color y, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return x + (y - x) * t;
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with zero alpha, so halfway from clear to white is (0.5, 0.5, 0.5, 0.5).
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};
