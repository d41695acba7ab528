#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

class GameObject;
class Graphic;

/// One press of the primary pointer as the event system follows it, handed
/// to the handlers below. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    /// Where the pointer is now.
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    /// Where it went down.
    Vector2 pressPosition;
    /// The graphic under the pointer now (null over nothing).
    Ref<Graphic> pointerCurrentRaycast;
    /// The object of that graphic.
    Ref<GameObject> pointerEnter;
    /// The object that took the press (its pointer-down or click handler).
    Ref<GameObject> pointerPress;
    /// The object that takes the drag, if any.
    Ref<GameObject> pointerDrag;
    /// True once the pointer moved far enough for a drag to begin.
    bool dragging = false;
    /// A drag begins only after the pointer moved EventSystem::pixelDragThreshold
    /// (a potential-drag handler may turn this off to drag at once).
    bool useDragThreshold = true;
    /// Releasing over the pressed object clicks it (false once a drag took over).
    bool eligibleForClick = false;
    /// Free for handlers to mark the event as handled; the event system
    /// itself does not read it.
    bool used = false;
};

// Handler interfaces: a component implements those it answers. Each event
// goes to the handling components of the first object, from the one hit
// upward through its parents, that has one (enter/exit: to each object).

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    /// Goes to the object that took the press, wherever the pointer is now.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    /// A press and release over the same object, not taken over by a drag.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    /// At the press, on the object that would take a drag.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    /// Each frame the pointer moves while dragging.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    /// Its object became the event system's selected object.
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    /// Its object stopped being the selected object.
    virtual void OnDeselect() = 0;
};
