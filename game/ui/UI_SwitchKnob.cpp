/*
 * Sets the knob's anchored x from the toggle's state at every late update, leaving y alone.
 */
#include "game/ui/UI_SwitchKnob.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

void UI_SwitchKnob::LateUpdate() {
    const Toggle* t = toggle.Get();
    RectTransform* k = knob.Get();
    if (!t || !k) return;
    // Reading the state here also catches changes by SetIsOnWithoutNotify, which call no handler.
    k->anchoredPosition.x = t->isOn() ? onX : offX;
}

FW_REFLECT(UI_SwitchKnob) {
    type.Field("toggle", &UI_SwitchKnob::toggle)
        .Field("knob", &UI_SwitchKnob::knob)
        .Field("onX", &UI_SwitchKnob::onX)
        .Field("offX", &UI_SwitchKnob::offX);
}
