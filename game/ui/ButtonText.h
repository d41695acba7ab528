#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

class Button;
class Text;

/// A button's label that sinks while its button is selected (pressed in),
/// and rises again when the button is deselected or this is disabled.
class ButtonText : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    /// Anchored position of the label on a selected button, and otherwise.
    static constexpr Vector2 kSelectedPosition{0.0f, 5.0f};
    static constexpr Vector2 kDeselectedPosition{0.0f, 35.0f};

    Ref<Text> text;
    Color textSelectedColor = Color::white();
    Color textDeselectedColor = Color::white();

    void Awake() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void PlaceLabel(Vector2 position);

    Ref<Button> _button;
};
