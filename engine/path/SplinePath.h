#pragma once
#include <cstdint>
#include <vector>

#include "engine/data/Reflected.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

/// A smooth path through authored control points: a centripetal
/// Catmull-Rom curve (it passes through every point, with no loops or cusps
/// where points bunch up), measured by arc length so that distances along
/// it are world units. The points are in the object's local space; queries
/// answer in world space. The length table is built on first use and again
/// after the points or the object's placement change.
class SplinePath : public Behaviour {
    FW_REFLECTED;

public:
    /// One place on the path.
    struct Sample {
        /// World position.
        Vector3 position;
        /// Unit direction of travel (world); the object's forward when the
        /// path has no length.
        Vector3 direction;
        /// Fraction 0..1 of the path's length.
        float percent = 0.0f;
        /// World units from the start.
        float distance = 0.0f;
    };

    /// Control points in the object's local space, in order of travel.
    const std::vector<Vector3>& controlPoints() const { return _controlPoints; }
    void SetControlPoints(std::vector<Vector3> points);

    /// Length of the whole path in world units (0 with fewer than two
    /// distinct points).
    float length() const;
    /// The place at distance units from the start (clamped to the path).
    Sample SampleAtDistance(float distance) const;
    /// The place at a fraction 0..1 of the length (clamped).
    Sample SampleAtPercent(float percent) const;
    /// Distance from the start of a fraction of the length (clamped).
    float DistanceAtPercent(float percent) const;

    /// Length-table entries per span between two control points.
    static constexpr int kSamplesPerSpan = 48;

private:
    struct TableEntry {
        float distance;  // world units from the start
        int span;
        float u;
    };

    void EnsureTable() const;
    /// Curve point of span i (from point i to point i+1) at u in 0..1, in
    /// world space; the ends use mirrored phantom points.
    Vector3 WorldPointAt(int span, float u) const;

    std::vector<Vector3> _controlPoints;

    // Derived, rebuilt on demand.
    mutable std::vector<Vector3> _points;  // control points without consecutive duplicates
    mutable std::vector<TableEntry> _table;
    mutable bool _tableValid = false;
    mutable uint32_t _tableTransformVersion = 0;
    mutable bool _warned = false;
};
