#pragma once
#include <array>
#include <string>

class Scene;

/// What a frame of play left behind, as named text fields: the screen up,
/// level and money, the archer's place and health, the living enemies and
/// the flying projectiles, and the game's random stream. Two runs that agree
/// on every field of every frame played the same game; the first field that
/// differs says where they parted.
struct StateDigest {
    static constexpr int kFieldCount = 13;
    /// The fields' names, in the order of values.
    static const std::array<const char*, kFieldCount>& FieldNames();

    std::array<std::string, kFieldCount> values;

    /// The state of the live scene after a frame.
    static StateDigest Take(const Scene& scene);

    /// The index of the first field that differs from other's, or -1.
    int FirstDifference(const StateDigest& other) const;
};
