#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

/// The look of a level's environment: sky, fog, ambient light and sun. When
/// the level's object is enabled it sets the main camera's background, the
/// scene's fog and ambient colours and the main light's colour; they stay
/// until the next level's theme sets its own (a level without one keeps
/// what was there).
class LevelTheme : public Behaviour {
public:
    /// Name of the environment (meadow, canyon, ...), for tables and logs.
    std::string theme;
    /// Fill colour behind everything (the main camera's background).
    Color skyColor{0.55f, 0.78f, 0.96f, 1.0f};
    /// Colour the far ground fades into; usually close to the sky.
    Color fogColor{0.55f, 0.78f, 0.96f, 1.0f};
    /// World units from the camera where the fog begins and where it is full.
    float fogStartDistance = 35.0f;
    float fogEndDistance = 95.0f;
    /// Hemispheric ambient light from above and from below.
    Color ambientSkyColor{0.42f, 0.46f, 0.55f, 1.0f};
    Color ambientGroundColor{0.26f, 0.24f, 0.22f, 1.0f};
    /// Colour and strength of the sun (the main light).
    Color sunColor{0.88f, 0.84f, 0.76f, 1.0f};
    float sunIntensity = 1.0f;

    /// Puts the theme into the renderer's settings, the main camera and light.
    void Apply() const;

    void OnEnable() override;
};
