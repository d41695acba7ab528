#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CanvasGroup;

/// The full-screen overlay that covers level changes.
class UI_TransitionScreen : public Behaviour {
public:
    /// The overlay whose alpha (0 transparent .. 1 opaque) is animated.
    Ref<CanvasGroup> _transitionCanvasGroup;
    /// Seconds of the fade when the overlay is revealed.
    float durationOn = 1.0f;
    /// Seconds of the covering step.
    float durationOff = 1.0f;

    /// enable true reveals (opaque now, fading out after delay), false covers
    /// (transparent now, opaque after delay). Cancels the previous animation.
    void EnableTransition(bool enable, float delay);
    /// The overlay's alpha now (0 without an overlay).
    float alpha() const;

private:
    Coroutine TransitionAnimation(bool enable, float delay);
    void SetAlpha(float value);
};
