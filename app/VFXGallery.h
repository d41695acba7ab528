#pragma once
#include <string>

class Scene;

/// A debug scene for looking at the pooled effects: every effect kind whose
/// name contains filter (all when empty) stands in a grid in front of the
/// camera, beside a dummy figure, played through the real effect pool and
/// table. Free-standing kinds replay every few seconds; attached kinds stay
/// on and loop. Each cell is labelled with its kind.
void BuildVFXGallery(Scene& scene, const std::string& filter);
