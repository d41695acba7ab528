#pragma once
#include "engine/core/Event.h"
#include "engine/data/Binding.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

class Graphic;

/// An on/off switch: a click flips isOn. A change, and only a change,
/// notifies onValueChanged (bindings get the bool) then
/// onValueChangedEvent. graphic (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on, hidden (fully transparent) while off.
    Ref<Graphic> graphic;

    BindingList onValueChanged;
    Event<bool> onValueChangedEvent;

    bool isOn() const { return _isOn; }
    /// Notifies when the state changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;

private:
    FW_REFLECTED;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool _isOn = true;
};
