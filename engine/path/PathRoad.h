#pragma once
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Mesh;
class SplinePath;

/// Lays a flat ribbon along a SplinePath: builds a mesh of width units
/// across, centred on the path, and hands it to the MeshRenderer on the
/// same object (the road the archer runs on). Built when the object starts.
class PathRoad : public Behaviour {
    FW_REFLECTED;

public:
    Ref<SplinePath> path;
    /// Width across the path (world units).
    float width = 6.0f;
    /// Length of one ribbon piece along the path (world units).
    float step = 1.0f;
    /// Height above the path's points (world units).
    float lift = 0.0f;

    void Start() override;
    /// The ribbon in this object's local space (empty without a path).
    Mesh BuildMesh() const;
};
