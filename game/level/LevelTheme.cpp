/*
 * Copies a level's fog, ambient, sky and sun values into the global render settings, the main
 * camera and the main light each time the component is enabled, keeping no copy of the values it
 * replaces.
 */
#include "game/level/LevelTheme.h"

#include "engine/data/Reflect.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/RenderSettings.h"

FW_REFLECT(LevelTheme) {
    type.Field("theme", &LevelTheme::theme)
        .Field("skyColor", &LevelTheme::skyColor)
        .Field("fogColor", &LevelTheme::fogColor)
        .Field("fogStartDistance", &LevelTheme::fogStartDistance)
        .Field("fogEndDistance", &LevelTheme::fogEndDistance)
        .Field("ambientSkyColor", &LevelTheme::ambientSkyColor)
        .Field("ambientGroundColor", &LevelTheme::ambientGroundColor)
        .Field("sunColor", &LevelTheme::sunColor)
        .Field("sunIntensity", &LevelTheme::sunIntensity);
}

void LevelTheme::Apply() const {
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    // The camera and the light are optional: without one, its part is skipped and the global fog
    // and ambient values still take effect.
    if (Camera* camera = Camera::main()) camera->backgroundColor = skyColor;
    if (Light* sun = Light::main()) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
    }
}

void LevelTheme::OnEnable() { Apply(); }
