#pragma once
#include "app/AppOptions.h"

class Scene;

/// Name of the main scene under the assets folder.
inline constexpr const char* kMainScene = "scenes/Main";

/// Loads the main scene into scene (its objects wake there); false (logged)
/// when it cannot be loaded (the run then stops with exit code 1).
bool BootMainScene(Scene& scene);

/// Boots what a run shows: the main scene, the render demo (--demo), the
/// effect gallery (--vfx-gallery) or the enemy figures (--roster). False (logged) when the main scene cannot
/// be loaded.
bool BootGameScene(Scene& scene, const AppOptions& options);
