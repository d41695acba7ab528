/*
 * Flips a stored state on click and shows it through the graphic's alpha. Code changes the state
 * through Set, which redraws before it notifies. Reflection binds the stored state directly, past
 * Set, so OnEnable redraws to match it.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Graphic.h"

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    // Stored before the handlers run, so a handler that sets the same value again returns at once
    // instead of looping.
    _isOn = on;
    UpdateGraphic();
    if (notify) {
        onValueChanged.Invoke(on);
        onValueChangedEvent.Invoke(on);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::UpdateGraphic() {
    Graphic* g = graphic.Get();
    if (!g) return;
    // Only alpha is replaced; the renderer colour's red, green and blue are kept.
    Color c = g->rendererColor();
    c.a = _isOn ? 1.0f : 0.0f;
    g->SetRendererColor(c);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

FW_REFLECT(Toggle) {
    type.Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::_isOn)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}
