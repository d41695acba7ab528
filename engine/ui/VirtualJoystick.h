#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

class RectTransform;

/// Where the joystick's base sits.
enum class JoystickType {
    /// At its authored place, always shown.
    Fixed = 0,
    /// Appears under the finger at touch-down, hidden at release.
    Floating = 1,
    /// Like Floating, and dragged along once the finger goes beyond
    /// moveThreshold base radii from its centre.
    Dynamic = 2,
};

/// An on-screen stick. Its object is the touch area: give it a
/// RectTransform and a raycast-target Graphic (an Image of alpha 0 for an
/// invisible area) so that the event system routes presses to it. The base
/// (background) and the handle are child images; the handle is a child of
/// the base, at the base's centre when the stick rests.
///
/// The values are the finger's offset from the base centre divided by the
/// base radius (half the base's width across, half its height up and
/// down), normalised to length 1 when longer, and both 0 while the offset's
/// length does not exceed deadZone. Release, ResetInput and deactivation
/// bring them to 0 and re-centre the handle. Show or hide the stick by
/// activating its object.
class VirtualJoystick : public Behaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler,
                        public IInitializePotentialDragHandler {
public:
    JoystickType joystickType = JoystickType::Fixed;
    /// Handle travel in base radii at full deflection.
    float handleRange = 1.0f;
    /// Offset length (in base radii) at or below which both values are 0.
    float deadZone = 0.0f;
    /// Dynamic: base radii the finger may go from the centre before the base follows.
    float moveThreshold = 1.0f;
    /// The base image's element.
    Ref<RectTransform> background;
    /// The handle image's element (a child of background).
    Ref<RectTransform> handle;

    /// -1 (left) .. 1 (right).
    float Horizontal() const { return _input.x; }
    /// -1 (down) .. 1 (up).
    float Vertical() const { return _input.y; }
    /// (Horizontal, Vertical).
    Vector2 Direction() const { return _input; }
    /// True while a finger holds the stick.
    bool isHeld() const { return _held; }

    /// Values to 0 and the handle to the base centre (the base of a floating
    /// stick is hidden again).
    void ResetInput();
    /// The base and handle images turn white, opaque when enable, fully
    /// transparent otherwise (each only when present); the stick keeps working.
    void EnableVisual(bool enable);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Start() override;
    void OnDisable() override;

private:
    /// Input from a screen point; moves a dynamic base along.
    void UpdateFromScreenPoint(Vector2 screenPoint);

    Vector2 _input;
    bool _held = false;
};
