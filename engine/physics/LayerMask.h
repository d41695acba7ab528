#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// A set of physics layers as a bit mask (bit i = layer i). Layers have
/// names in one table shared by the whole game: "Default" = 0, then
/// "Player", "Enemy", "Wall", "Projectile" and "Crashed"; scene data may
/// name more (up to 32).
struct LayerMask {
    static constexpr int kLayerCount = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    /// Mask of the named layers; an unknown name logs once per call and is
    /// left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    /// Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of the layer, or "" when the index is unnamed or out of range.
    static std::string LayerToName(int layer);

    /// Names a layer (scene data extends the table this way). An empty name
    /// clears it. Returns false, with a log line, for a bad index or a name
    /// already taken by another layer.
    static bool SetLayerName(int layer, std::string_view name);
    /// Back to the built-in names (tests use this).
    static void ResetLayerNames();

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
};

// Reflected LayerMask fields read and write as a layer mask (JSON: a
// number, a layer name or a list of names). Declared here so that every
// file that reflects such a field sees it; defined with the physics
// registrations.
struct FieldType;
template <class V>
struct FieldTypeFor;
template <>
struct FieldTypeFor<LayerMask> {
    static constexpr bool defined = true;
    static const FieldType* Get();
};
