/*
 * Keeps a number within a range, shows it by moving the anchors of a fill and a handle, and
 * changes it from presses and drags. Pointer input becomes a fraction of the track, then a value,
 * and passes through Set, which limits it, updates the visuals and raises the events. Code that
 * changes the range must also refresh the visuals itself, because Set stops early when the value
 * stays the same.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

float Slider::ClampValue(float v) const {
    if (v < minValue) v = minValue;
    else if (v > maxValue) v = maxValue;
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

float Slider::value() const { return wholeNumbers ? Mathf::Round(_value) : _value; }

void Slider::Set(float v, bool notify) {
    float num = ClampValue(v);
    // Compares the limited value, so dragging on past the end of the track raises no more events.
    if (_value == num) return;
    _value = num;
    // The visuals are updated before the events, so listeners see the slider already moved.
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(num);
        onValueChangedEvent.Invoke(num);
    }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0.0f;
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

// In a range of 0 to 10, 0.26 becomes 2.6, which Set rounds to 3 with wholeNumbers on.
void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(v)); }

void Slider::SetMinValue(float v) {
    if (minValue == v) return;
    minValue = v;
    // Raising the minimum to 5 lifts a value of 2 to 5 and notifies listeners.
    Set(_value, true);
    // A value of 7 in 0 to 10 stays 7 when the minimum becomes 5, so Set does nothing, yet its
    // fraction drops from 0.7 to 0.4 and must be redrawn.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue == v) return;
    maxValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers == v) return;
    wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

namespace {
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

// Writes only anchors, so the sizeDelta and anchoredPosition of the fill and handle still apply on
// top. The cross axis is stretched from 0 to 1.
void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float nv = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 aMin = Vector2::zero(), aMax = Vector2::one();
        // At fraction 0.25 a reversed fill spans 0.75 to 1, a normal one 0 to 0.25.
        if (Reversed(direction)) aMin[axis] = 1.0f - nv;
        else aMax[axis] = nv;
        fill->anchorMin = aMin;
        fill->anchorMax = aMax;
    }
    if (RectTransform* h = handleRect.Get()) {
        Vector2 aMin = Vector2::zero(), aMax = Vector2::one();
        // Both anchors coincide along the axis, so the handle keeps its own length and only moves.
        aMin[axis] = aMax[axis] = Reversed(direction) ? 1.0f - nv : nv;
        h->anchorMin = aMin;
        h->anchorMax = aMax;
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // the rectangle the handle (or fill) moves in
    RectTransform* clickRect = nullptr;
    if (RectTransform* h = handleRect.Get()) clickRect = h->parentRectTransform();
    if (!clickRect)
        if (RectTransform* f = fillRect.Get()) clickRect = f->parentRectTransform();
    if (!clickRect) clickRect = GetComponent<RectTransform>();
    if (!clickRect) return;
    Vector2 local;
    if (!clickRect->ScreenPointToLocalPoint(eventData.position, local)) return;
    const Rect r = clickRect->rect();
    const int axis = AxisOf(direction);
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    // local is relative to the pivot, so the lower corner is subtracted first: on a centred track
    // 200 wide, x = -50 is 50 from the left, giving 0.25. _offset removes the distance between the
    // pointer and the grabbed handle's centre.
    float t = Mathf::Clamp01(((local - r.min()) - _offset)[axis] / size);
    SetNormalizedValue(Reversed(direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first, so a press beside the handle does not reuse the offset of an earlier grab.
    _offset = Vector2::zero();
    Vector2 local;
    RectTransform* h = handleRect.Get();
    if (h && h->ContainsScreenPoint(eventData.pressPosition) && h->ScreenPointToLocalPoint(eventData.pressPosition, local)) {
        // Grabbing the handle leaves the value alone and remembers where it was held, so it does
        // not jump to the pointer; a press elsewhere moves the value there at once.
        _offset = local - h->rect().center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    UpdateDrag(eventData);
}

// Lets the drag begin without waiting for the pointer to cross the threshold, so small adjustments
// register.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::Awake() {
    Selectable::Awake();
    // Brings a loaded value into range without notifying listeners; the explicit refresh after it
    // covers a value that was already valid.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
    UpdateVisuals();
}

FW_REFLECT_ENUM(Slider::Direction) {
    type.Value("LeftToRight", Slider::Direction::LeftToRight)
        .Value("RightToLeft", Slider::Direction::RightToLeft)
        .Value("BottomToTop", Slider::Direction::BottomToTop)
        .Value("TopToBottom", Slider::Direction::TopToBottom);
}
// "value" is bound to the field itself and so bypasses Set; Awake and OnEnable apply the limits
// afterwards.
FW_REFLECT(Slider) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}
