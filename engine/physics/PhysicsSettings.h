#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

/// The scene's physics settings, authored on one object of the main scene
/// and applied when it wakes (put it first so that everything after it
/// sees them): the fixed step, gravity, extra layer names and the pairs of
/// layers that do not touch.
class PhysicsSettings : public Behaviour {
public:
    /// Two layers, by name, that neither collide nor trigger each other.
    struct LayerPair {
        std::string a;
        std::string b;
    };
    /// An extra layer name at a free index (6..31).
    struct NamedLayer {
        int index = 0;
        std::string name;
    };

    /// Seconds per physics step.
    float fixedDeltaTime = 1.0f / 60.0f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<NamedLayer> extraLayers;
    std::vector<LayerPair> ignoredCollisions;

    void Awake() override;
    /// Applies the settings now (Awake calls it).
    void Apply() const;
};
