#include "engine/rendering/Light.h"

#include "engine/data/Reflect.h"

namespace {
ActiveList<Light>& Lights() {
    static ActiveList<Light> list;
    return list;
}
}  // namespace

void Light::OnEnable() { Lights().Add(this, _activeSlot); }
void Light::OnDisable() { Lights().Remove(this, _activeSlot); }

Light* Light::main() {
    Light* best = nullptr;
    for (Light* l : Lights().items())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

FW_REFLECT_ENUM(LightType) { type.Value("Directional", LightType::Directional); }

FW_REFLECT(Light) {
    type.Field("type", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity);
}
