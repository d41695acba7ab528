#pragma once
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/data/Binding.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

class RectTransform;

/// A value between minValue and maxValue set by dragging along the
/// widget. The value always stays in range (rounded when wholeNumbers); a
/// change of value, and only a change, notifies onValueChanged (bindings
/// get the float) then onValueChangedEvent. The fill stretches from the
/// start edge to the value; the handle sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    /// Stretched by the value along the direction (anchors moved), optional.
    Ref<RectTransform> fillRect;
    /// Placed at the value (anchors moved), optional. Drags are measured in
    /// the handle's parent rectangle, else the fill's, else the slider's.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;

    /// Editor-bound handlers; a binding without its own argument gets the value.
    BindingList onValueChanged;
    Event<float> onValueChangedEvent;

    float value() const;
    /// Clamps (and rounds), then notifies when the value changed.
    void SetValue(float v);
    /// Same without notifying.
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;

private:
    FW_REFLECTED;
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float _value = 0.0f;
    /// Where the handle was grabbed, in its own units (drags keep it under the finger).
    Vector2 _offset;
};
