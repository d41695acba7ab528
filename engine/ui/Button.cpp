/*
 * Sends pointer clicks and calls by code or reflection through Press, which does nothing while the
 * button is inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflect.h"

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    onClickEvent.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

FW_REFLECT(Button) { type.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press); }
