/*
 * Turns a finger's position over the base into a stick vector and moves the handle to match. Press
 * and drag both feed UpdateFromScreenPoint, while release goes to ResetInput. The held flag ties
 * them together: a press sets it, and drags count only while it is set.
 */
#include "engine/ui/VirtualJoystick.h"

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
    _held = true;
    RectTransform* bg = background.Get();
    // The base must move before the input is read below, since the offset is measured from its new
    // place.
    if (bg && joystickType != JoystickType::Fixed) {
        // the base comes to the finger
        if (RectTransform* parent = bg->parentRectTransform()) {
            Vector2 local;
            if (parent->ScreenPointToLocalPoint(eventData.position, local)) bg->SetLocalPivotPosition(local);
        }
        bg->gameObject()->SetActive(true);
    }
    UpdateFromScreenPoint(eventData.position);
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
    // After ResetInput or deactivation in mid-drag, further moves are ignored until the next
    // press.
    if (_held) UpdateFromScreenPoint(eventData.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData&) { ResetInput(); }

// Without the threshold, small first movements of the finger already steer the stick.
void VirtualJoystick::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void VirtualJoystick::UpdateFromScreenPoint(Vector2 screenPoint) {
    RectTransform* bg = background.Get();
    if (!bg) return;
    Vector2 local;
    if (!bg->ScreenPointToLocalPoint(screenPoint, local)) return;
    const Rect r = bg->rect();
    const Vector2 radius = r.size() * 0.5f;
    // Guards the divisions below. Like the other early returns, it leaves the last input
    // unchanged.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    const Vector2 offset = local - r.center();
    // Each axis has its own radius. For a 200 by 200 base, a finger 150 right of the centre gives
    // (1.5, 0).
    Vector2 input{offset.x / radius.x, offset.y / radius.y};
    const float length = input.magnitude();
    const Vector2 direction = input.normalized();

    // With moveThreshold 1 and the length 1.5 above, the base moves by 0.5 * 100 = 50 units
    // towards the finger.
    if (joystickType == JoystickType::Dynamic && length > moveThreshold) {
        // the base follows so that the finger stays moveThreshold radii from its centre
        Vector2 follow{direction.x * (length - moveThreshold) * radius.x,
                       direction.y * (length - moveThreshold) * radius.y};
        // The anchored position is in the parent's units, so the step passes through the base's
        // own rotation and scale; as a vector it takes no translation.
        Vector3 inParent = bg->localToParent().MultiplyVector(Vector3(follow.x, follow.y, 0.0f));
        bg->anchoredPosition += Vector2(inParent.x, inParent.y);
    }
    // The dead zone cuts off without rescaling: with deadZone 0.2, length 0.2 gives 0 and 0.21
    // stays 0.21. Lengths over 1 keep only their direction, so (1.5, 0) becomes (1, 0).
    if (length <= deadZone) input = Vector2::zero();
    else if (length > 1.0f) input = direction;
    _input = input;
    if (RectTransform* h = handle.Get())
        h->anchoredPosition = {input.x * radius.x * handleRange, input.y * radius.y * handleRange};
}

// Also callable from outside while a finger is down; clearing the held flag then drops the rest of
// that drag.
void VirtualJoystick::ResetInput() {
    _input = Vector2::zero();
    _held = false;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vector2::zero();
    if (RectTransform* bg = background.Get(); bg && joystickType != JoystickType::Fixed)
        bg->gameObject()->SetActive(false);
}

// Overwrites the whole colour of both images, so a tint set on them is lost.
void VirtualJoystick::EnableVisual(bool enable) {
    const Color c(1.0f, 1.0f, 1.0f, enable ? 1.0f : 0.0f);
    if (RectTransform* bg = background.Get())
        if (Image* img = bg->GetComponent<Image>()) img->color = c;
    if (RectTransform* h = handle.Get())
        if (Image* img = h->GetComponent<Image>()) img->color = c;
}

// A base that follows the finger stays hidden until the first press activates it.
void VirtualJoystick::Start() {
    if (RectTransform* bg = background.Get(); bg && joystickType != JoystickType::Fixed)
        bg->gameObject()->SetActive(false);
}

void VirtualJoystick::OnDisable() {
    // hidden mid-drag, it gets no release: the values must not stay stuck
    _input = Vector2::zero();
    // Cleared too, so that a late drag event cannot bring the old input back.
    _held = false;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vector2::zero();
}

FW_REFLECT_ENUM(JoystickType) {
    type.Value("Fixed", JoystickType::Fixed).Value("Floating", JoystickType::Floating).Value("Dynamic", JoystickType::Dynamic);
}
// The input vector and held flag are left out: they are run-time state, not settings.
FW_REFLECT(VirtualJoystick) {
    type.Field("joystickType", &VirtualJoystick::joystickType)
        .Field("handleRange", &VirtualJoystick::handleRange)
        .Field("deadZone", &VirtualJoystick::deadZone)
        .Field("moveThreshold", &VirtualJoystick::moveThreshold)
        .Field("background", &VirtualJoystick::background)
        .Field("handle", &VirtualJoystick::handle)
        .Method("ResetInput", &VirtualJoystick::ResetInput)
        .Method("EnableVisual", &VirtualJoystick::EnableVisual);
}
