#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// Scene-wide holder of the death-removal curve.
class AnimationManager : public Behaviour {
public:
    /// Sampled at 0..1 over a dead figure's removal phase: how far the body
    /// has sunk into the ground (0 none, 1 Character::kSinkDepth).
    AnimationCurve deathRemoveCurve;

    /// The scene's one instance, found on first use and cached (null when none).
    static AnimationManager* Instance();

private:
    static inline Ref<AnimationManager> _Instance;
};
