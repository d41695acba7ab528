/*
 * Keeps enabled lights in their scene's RenderLists and picks the brightest one there as the main
 * light.
 */
#include "engine/rendering/Light.h"

#include "engine/data/Reflect.h"
#include "engine/rendering/RenderLists.h"
#include "engine/scene/GameObject.h"

void Light::OnEnable() { RenderLists::Of(*gameObject()->scene()).lights.Add(this); }
void Light::OnDisable() { ActiveList<Light>::Leave(this); }

Light* Light::main() {
    Light* best = nullptr;
    // Strict > keeps the earlier list entry on a tie, and an empty list gives null.
    for (Light* l : RenderLists::Current().lights.items())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

FW_REFLECT_ENUM(LightType) { type.Value("Directional", LightType::Directional); }

FW_REFLECT(Light) {
    type.Field("type", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity);
}
