/*
 * Exposes the settings to reflection and, on Awake, copies them into the global state of Time,
 * Physics and LayerMask. Extra layers are named before the ignored pairs are resolved, since a
 * pair may use such a name. The collision matrix is reset before the pairs go in, so applying
 * again drops pairs that are no longer listed.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

FW_REFLECT(PhysicsSettings::LayerPair) {
    type.Field("a", &PhysicsSettings::LayerPair::a).Field("b", &PhysicsSettings::LayerPair::b);
}

FW_REFLECT(PhysicsSettings::NamedLayer) {
    type.Field("index", &PhysicsSettings::NamedLayer::index).Field("name", &PhysicsSettings::NamedLayer::name);
}

FW_REFLECT(PhysicsSettings) {
    type.Field("fixedDeltaTime", &PhysicsSettings::fixedDeltaTime)
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("extraLayers", &PhysicsSettings::extraLayers)
        .Field("ignoredCollisions", &PhysicsSettings::ignoredCollisions);
}

void PhysicsSettings::Awake() { Apply(); }

void PhysicsSettings::Apply() const {
    // NaN, infinity, zero and negative values all fail here and leave the step in force.
    if (std::isfinite(fixedDeltaTime) && fixedDeltaTime > 0.0f) {
        Time::fixedDeltaTime = fixedDeltaTime;
    } else {
        Debug::Log(Format("PhysicsSettings: fixedDeltaTime {0} is not a positive number; keeping {1}", fixedDeltaTime,
                          Time::fixedDeltaTime));
    }
    Physics::gravity = gravity;
    for (const NamedLayer& l : extraLayers) LayerMask::SetLayerName(l.index, l.name);
    Physics::ResetLayerCollisionMatrix();
    for (const LayerPair& p : ignoredCollisions) {
        int a = LayerMask::NameToLayer(p.a);
        int b = LayerMask::NameToLayer(p.b);
        // One bad name costs only its own pair; the loop goes on.
        if (a < 0 || b < 0) {
            Debug::Log(Format("PhysicsSettings: unknown layer in ignored pair '{0}' / '{1}'", p.a, p.b));
            continue;
        }
        Physics::IgnoreLayerCollision(a, b, true);
    }
}
