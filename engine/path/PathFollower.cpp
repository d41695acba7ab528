/*
 * Holds the follower's place as one fraction of the whole path and turns it into a position and
 * rotation for the object. The setters go through PlaceAt, which clamps to the clip range and
 * moves the object at once, while Update advances the same fraction by speed and frame time. Both
 * finish in ApplyToObject, which samples the path in world space.
 */
#include "engine/path/PathFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/Transform.h"

void PathFollower::SetPath(SplinePath* path) {
    _path = path;
    PlaceAt(_startPosition);
}

void PathFollower::SetStartPosition(float percent) {
    _startPosition = std::clamp(percent, 0.0f, 1.0f);
    PlaceAt(_startPosition);
}

void PathFollower::SetDistance(float distance) {
    SplinePath* p = _path.Get();
    const float total = p ? p->length() : 0.0f;
    // A path without length would divide by zero, so it counts as fraction 0. Distance 5 on a path
    // of 20 gives 0.25.
    PlaceAt(total > 0.0f ? distance / total : 0.0f);
}

void PathFollower::SetClipRange(float from, float to) {
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    // std::clamp needs its lower bound first, so 0.8..0.2 is stored as 0.2..0.8.
    if (from > to) std::swap(from, to);
    _clipFrom = from;
    _clipTo = to;
    PlaceAt(_percent);
}

float PathFollower::distance() const {
    SplinePath* p = _path.Get();
    return p ? p->DistanceAtPercent(_percent) : 0.0f;
}

void PathFollower::PlaceAt(float percent) {
    _percent = std::clamp(percent, _clipFrom, _clipTo);
    // Without a path the fraction is 0, even when the clip range starts later.
    if (!_path) _percent = 0.0f;
    ApplyToObject();
}

void PathFollower::ApplyToObject() {
    SplinePath* p = _path.Get();
    if (!p) return;
    SplinePath::Sample s = p->SampleAtPercent(_percent);
    transform()->SetPositionAndRotation(s.position, Quaternion::LookRotation(s.direction, Vector3::up()));
}

void PathFollower::Update() {
    SplinePath* p = _path.Get();
    if (!p || followSpeed == 0.0f) return;
    const float total = p->length();
    if (total <= 0.0f) return;
    // Dividing by the length turns units into a fraction: speed 5 for 0.02 seconds on a path of 50
    // adds 0.002.
    const float next = std::clamp(_percent + followSpeed * Time::deltaTime / total, _clipFrom, _clipTo);
    // At the end of the clip range nothing changes, so the transform is not written again.
    if (next == _percent) return;
    _percent = next;
    ApplyToObject();
}

FW_REFLECT(PathFollower) {
    type.Field("followSpeed", &PathFollower::followSpeed)
        .Property<float>("startPosition", &PathFollower::startPosition, &PathFollower::SetStartPosition)
        .Property<Ref<SplinePath>>(
            "path", [](const PathFollower& f) { return Ref<SplinePath>(f.path()); },
            [](PathFollower& f, const Ref<SplinePath>& p) { f.SetPath(p.Get()); });
}
