#pragma once
#include "engine/core/Event.h"
#include "engine/data/Binding.h"
#include "engine/ui/Selectable.h"

/// A tappable widget: a press and release over it clicks it. A click runs
/// the authored onClick bindings in order, then the listeners of
/// onClickEvent. A button that is not interactable does not click.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// Editor-bound handlers ([{ "target": "#id", "method": "UI_StartSceen.OnStartLevel" }]).
    BindingList onClick;
    /// Listeners added by code.
    Event<> onClickEvent;

    /// Clicks as a tap would (when active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};
