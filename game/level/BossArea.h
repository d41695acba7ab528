#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

/// The circular arena of a boss battle: its centre is the object's world
/// position, its size radius.
class BossArea : public Behaviour {
public:
    /// Line segments of the outline drawn in the level editor.
    int Segments = 32;
    /// Colour of that outline.
    ::Color Color = ::Color(0.0f, 0.0f, 1.0f, 1.0f);
    /// World units.
    float radius = 1.0f;
};
