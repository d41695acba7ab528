#pragma once
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

class Graphic;

/// Tints of a selectable's target graphic in each of its states.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Multiplies the tints (values above 1 brighten).
    float colorMultiplier = 1.0f;
    /// Seconds of the blend to a new tint (unscaled time).
    float fadeDuration = 0.1f;
};

/// The base of widgets the pointer presses (Button, Slider, Toggle). It
/// tints targetGraphic by state (normal, highlighted under the pointer,
/// pressed, selected, disabled) and becomes the selected object when pressed.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    /// States in the order their tints are chosen.
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    /// Off: it ignores the pointer and shows its disabled tint.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic that is tinted (usually the Image on the same object).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Raised when it becomes, or stops being, the selected object.
    Event<> onSelect;
    Event<> onDeselect;

    /// interactable, and no CanvasGroup above it turns interaction off.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// Makes it the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    Selectable() = default;
    /// Sets the tint for the current state (instant: without the fade).
    void ApplyState(bool instant);

    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasSelection = false;

private:
    Color _tintFrom = Color::white();
    Color _tintTo = Color::white();
    float _tintTime = 0.0f;
    bool _tintInit = false;
};
