#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

class Collider;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// The first thing a ray met.
struct RaycastHit {
    /// World point of the hit.
    Vector3 point;
    /// Surface normal there (unit, facing the ray's origin side).
    Vector3 normal;
    /// From the ray's origin to point.
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// Queries and settings of the physics world of the current scene. The
/// queries see the world as of the last physics sync (each fixed step, or
/// SyncTransforms); a collider enabled since is seen at once.
struct Physics {
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    /// World acceleration of bodies with useGravity (units/s²). This, the
    /// trigger switch, the layer names and the matrix below belong to one
    /// game: each live scene starts with the defaults.
    static inline Vector3 gravity = kDefaultGravity;
    /// Whether queries see triggers when they ask for UseGlobal.
    static inline bool queriesHitTriggers = true;

    /// Colliders whose shape touches the sphere, on layers in layerMask,
    /// in order of creation.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                LayerMask layerMask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// OverlapSphere into results (cleared first, its storage reused);
    /// returns the count. For queries made every frame.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                     LayerMask layerMask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit along the ray within maxDistance; false when nothing on
    /// layerMask is hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = LayerMask::Everything());

    /// Pushes every Transform changed by code into the physics world now.
    static void SyncTransforms();

    // ---- layer-collision matrix (default: all collide) ----
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Everything collides again.
    static void ResetLayerCollisionMatrix();
    /// Layers that layer collides with, as a mask.
    static LayerMask GetLayerCollisionMask(int layer);
};
