#pragma once
#include "engine/scene/Behaviour.h"

/// The full-screen overlay that covers level changes.
class UI_TransitionScreen : public Behaviour {
public:
    /// Seconds of the fade when the overlay is revealed.
    float durationOn = 1.0f;
    /// Seconds of the covering step.
    float durationOff = 1.0f;

    /// enable true reveals (opaque now, fading out after delay), false covers
    /// (transparent now, opaque after delay). Cancels the previous animation.
    void EnableTransition(bool enable, float delay);
    /// Overlay opacity, 0 transparent .. 1 opaque.
    float alpha() const { return _alpha; }

private:
    Coroutine TransitionAnimation(bool enable, float delay);
    float _alpha = 0.0f;
};
