/*
 * Shifts a button's label between two fixed anchored heights, y 5 while selected and y 35
 * otherwise, with every change going through PlaceLabel.
 */
#include "game/ui/ButtonText.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ButtonText::Awake() { _button = GetComponent<Button>(); }

// Resets the label so that a button hidden while selected does not come back with it sunk.
void ButtonText::OnDisable() { PlaceLabel(kDeselectedPosition); }

void ButtonText::OnSelect() { PlaceLabel(kSelectedPosition); }

void ButtonText::OnDeselect() { PlaceLabel(kDeselectedPosition); }

void ButtonText::PlaceLabel(Vector2 position) {
    Text* label = text.Get();
    if (RectTransform* rt = label ? label->rectTransform() : nullptr) rt->anchoredPosition = position;
}

FW_REFLECT(ButtonText) {
    type.Field("text", &ButtonText::text)
        .Field("textSelectedColor", &ButtonText::textSelectedColor)
        .Field("textDeselectedColor", &ButtonText::textDeselectedColor);
}
