#pragma once
#include "engine/math/Color.h"
#include "engine/rendering/ActiveList.h"
#include "engine/scene/Behaviour.h"

enum class LightType { Directional = 0 };

/// The sun: shines along its object's forward. The renderer uses the
/// brightest enabled directional light.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{0.88f, 0.84f, 0.76f, 1.0f};
    float intensity = 1.0f;

    /// The enabled light the renderer uses (highest intensity), or null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<Light>;
    ActiveSlot _activeSlot;
};
