#pragma once
#include "engine/scene/Behaviour.h"

/// The tap cue for buttons of a screen that is its own template: a
/// template's bindings reach only its own objects, and the cues' AudioManager
/// lives in the main scene. Bound beside each button's own handler.
class UI_TapCue : public Behaviour {
public:
    /// The scene's AudioManager Tap cue (nothing without one).
    void Tap();
};
