#pragma once
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SplinePath;

/// Moves its object along a SplinePath at a set speed, facing the
/// direction of travel. Positions are fractions (0..1) or distances (world
/// units) of the whole path; the clip range keeps the follower inside a part
/// of it, and travel stops at the clip range's end. The Behaviour's enabled
/// switch turns following on and off; while off (or at speed 0) the object
/// is left where it is.
class PathFollower : public Behaviour {
    FW_REFLECTED;

public:
    SplinePath* path() const { return _path.Get(); }
    /// Follows path from its start position (the follower's place is kept
    /// inside the clip range) and puts the object there.
    void SetPath(SplinePath* path);

    /// Units per second along the path; 0 stops, below 0 runs backwards.
    float followSpeed = 0.0f;

    /// Where following begins, as a fraction of the path: setting it puts
    /// the follower there.
    float startPosition() const { return _startPosition; }
    void SetStartPosition(float percent);

    /// Puts the follower at distance world units from the path's start.
    void SetDistance(float distance);

    /// The part of the path in use, as fractions from..to of the whole
    /// (from <= to, each in 0..1); the follower is moved inside it.
    float clipFrom() const { return _clipFrom; }
    float clipTo() const { return _clipTo; }
    void SetClipRange(float from, float to);

    /// Fraction 0..1 of the whole path reached (0 without a path).
    float percent() const { return _percent; }
    /// World units from the path's start.
    float distance() const;

    void Update() override;

private:
    /// Moves the follower to a fraction (kept inside the clip range) and
    /// puts the object there.
    void PlaceAt(float percent);
    void ApplyToObject();

    Ref<SplinePath> _path;
    float _startPosition = 0.0f;
    float _clipFrom = 0.0f;
    float _clipTo = 1.0f;
    float _percent = 0.0f;
};
