#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class RectTransform;
class Toggle;

/// The knob of an on/off switch: sits at the right end of the switch while
/// its toggle is on and at the left end while off (anchored x in canvas units).
class UI_SwitchKnob : public Behaviour {
public:
    Ref<Toggle> toggle;
    Ref<RectTransform> knob;
    /// Anchored x of the knob when on and when off.
    float onX = 0.0f;
    float offX = 0.0f;

    void LateUpdate() override;
};
