#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Image;

/// A bar fill that shows a fraction by sliding inside its masked frame (moved,
/// not scaled): its anchored position runs from the empty offset at 0 to
/// (0, 0) at 1. Shared by the character bars and the level progress bar.
struct SlidingFill {
    /// The fill's anchored position for fraction f (clamped to 0..1); x and y
    /// of emptyOffset are used.
    static Vector2 Position(Vector3 emptyOffset, float f);
    /// Puts fill (if any) at the position of f at once.
    static void Place(Image* fill, Vector3 emptyOffset, float f);
    /// Slides fill from where it is to the position of f over seconds, and
    /// stops early if the fill goes.
    static Coroutine Glide(Ref<Image> fill, Vector3 emptyOffset, float f, float seconds);
};
