/*
 * Evaluates a smooth curve through the control points and measures it with a table of running
 * distances. Each query by distance or fraction first calls EnsureTable, which rebuilds the table
 * only when the points or the transform's version changed. SampleAtDistance then searches the
 * table for the enclosing pair of entries, interpolates the curve parameter between them and
 * evaluates the curve there. WorldPointAt reads _points without refreshing it, so EnsureTable must
 * run before it.
 */
#include "engine/path/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// Points closer than this count as one.
constexpr float kSamePoint = 1e-4f;

// Centripetal parametrisation: knot spacing is the square root of the
// distance between neighbouring points.
float KnotStep(Vector3 a, Vector3 b) { return std::max(std::sqrt((b - a).magnitude()), 1e-6f); }

// Barry and Goldman's pyramid for the span p1..p2 at u in 0..1.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    // The knots increase by the square root of each gap, so points 4 units apart are 2 apart here.
    // Each step is kept above zero because the blends below divide by knot differences.
    const float t0 = 0.0f;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    // Maps u onto the middle knot interval: u = 0 lands on t1 and yields p1, u = 1 lands on t2 and
    // yields p2.
    const float t = t1 + (t2 - t1) * u;
    Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

}  // namespace

void SplinePath::SetControlPoints(std::vector<Vector3> points) {
    _controlPoints = std::move(points);
    // Only marks the table stale; the next query rebuilds it. Clearing _warned lets a new set of
    // points log its own warning.
    _tableValid = false;
    _warned = false;
}

void SplinePath::EnsureTable() const {
    // Distances are measured in world space, so moving or scaling the object makes the table stale
    // too.
    const uint32_t version = transform() ? transform()->changeVersion() : 0;
    if (_tableValid && version == _tableTransformVersion) return;
    // Set before the early return below, so a path with too few points is not processed again on
    // every query.
    _tableValid = true;
    _tableTransformVersion = version;

    _points.clear();
    // Each point is compared with the last one kept, so only neighbours merge. A, A, B, A becomes
    // A, B, A, and a path may return to an earlier point.
    for (const Vector3& p : _controlPoints)
        if (_points.empty() || (p - _points.back()).magnitude() > kSamePoint) _points.push_back(p);

    _table.clear();
    if (_points.size() < 2) {
        if (!_warned) {
            _warned = true;
            Debug::Log(Format("SplinePath '{0}': needs two or more distinct control points; it has no length",
                              gameObject() ? gameObject()->name : std::string()));
        }
        // One zero entry keeps _table.back() valid and makes the length 0.
        _table.push_back({0.0f, 0, 0.0f});
        return;
    }
    const int spans = static_cast<int>(_points.size()) - 1;
    // Each span adds 48 entries after the shared starting one: three points make two spans and 97
    // entries.
    _table.reserve(static_cast<size_t>(spans * kSamplesPerSpan + 1));
    _table.push_back({0.0f, 0, 0.0f});
    Vector3 previous = WorldPointAt(0, 0.0f);
    float distance = 0.0f;
    for (int span = 0; span < spans; ++span) {
        for (int s = 1; s <= kSamplesPerSpan; ++s) {
            const float u = static_cast<float>(s) / kSamplesPerSpan;
            Vector3 p = WorldPointAt(span, u);
            // Adds up straight chords between samples, which approximates the arc length.
            distance += (p - previous).magnitude();
            previous = p;
            _table.push_back({distance, span, u});
        }
    }
}

Vector3 SplinePath::WorldPointAt(int span, float u) const {
    const int n = static_cast<int>(_points.size());
    Vector3 local;
    if (n == 0) {
        local = Vector3::zero();
    } else if (n == 1) {
        local = _points[0];
    } else {
        span = std::clamp(span, 0, n - 2);
        const Vector3 p1 = _points[span];
        const Vector3 p2 = _points[span + 1];
        // The end spans lack an outer neighbour, so one is mirrored through the end point: p1 at x
        // = 0 and p2 at x = 2 put p0 at x = -2.
        const Vector3 p0 = span > 0 ? _points[span - 1] : p1 * 2.0f - p2;
        const Vector3 p3 = span + 2 < n ? _points[span + 2] : p2 * 2.0f - p1;
        local = CatmullRom(p0, p1, p2, p3, std::clamp(u, 0.0f, 1.0f));
    }
    return transform() ? transform()->TransformPoint(local) : local;
}

float SplinePath::length() const {
    EnsureTable();
    return _table.back().distance;
}

float SplinePath::DistanceAtPercent(float percent) const { return length() * std::clamp(percent, 0.0f, 1.0f); }

SplinePath::Sample SplinePath::SampleAtPercent(float percent) const { return SampleAtDistance(DistanceAtPercent(percent)); }

SplinePath::Sample SplinePath::SampleAtDistance(float distance) const {
    EnsureTable();
    Sample out;
    const float total = _table.back().distance;
    // Avoids dividing by a zero length below; percent and distance keep their default of 0.
    if (total <= 0.0f) {
        out.position = WorldPointAt(0, 0.0f);
        out.direction = transform() ? transform()->forward() : Vector3::forward();
        return out;
    }
    distance = std::clamp(distance, 0.0f, total);
    // First entry beyond the distance; the wanted place lies just before it.
    auto it = std::upper_bound(_table.begin(), _table.end(), distance,
                               [](float d, const TableEntry& e) { return d < e.distance; });
    // At the full length no entry lies beyond, so the last one is used. The next line makes sure
    // that b has an entry before it.
    if (it == _table.end()) --it;
    if (it == _table.begin()) ++it;
    const TableEntry& b = *it;
    const TableEntry& a = *(it - 1);
    // The entry that ends span k is also the start of span k + 1.
    const float ua = a.span == b.span ? a.u : 0.0f;
    const float step = b.distance - a.distance;
    // With entries at 4 and 6, distance 5 gives f = 0.5, halfway between their u values. Entries
    // at equal distances use the earlier one instead of dividing by zero.
    const float f = step > 0.0f ? (distance - a.distance) / step : 0.0f;
    const float u = ua + (b.u - ua) * f;

    out.position = WorldPointAt(b.span, u);
    constexpr float h = 1e-3f;
    // The direction comes from two nearby points on the same span. At a span's end one of them is
    // clamped to the end, which leaves a one-sided difference.
    Vector3 ahead = WorldPointAt(b.span, std::min(u + h, 1.0f));
    Vector3 behind = WorldPointAt(b.span, std::max(u - h, 0.0f));
    out.direction = (ahead - behind).normalized();
    if (out.direction == Vector3::zero()) out.direction = transform() ? transform()->forward() : Vector3::forward();
    out.distance = distance;
    out.percent = distance / total;
    return out;
}

FW_REFLECT(SplinePath) {
    // Loading goes through the setter so that the table is marked stale.
    type.Property<std::vector<Vector3>>("controlPoints", &SplinePath::controlPoints, &SplinePath::SetControlPoints);
}
