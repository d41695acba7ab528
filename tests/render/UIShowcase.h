#pragma once
// A small phone screen built from every widget kind, for the UI golden frame.
#include "engine/scene/Scene.h"

namespace uitest {
/// Builds the screen (a camera, a ground, a box with a world-space bar over
/// it, and a screen-space canvas) into scene.
void BuildShowcase(Scene& scene);
}  // namespace uitest
