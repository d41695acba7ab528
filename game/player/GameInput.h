#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// Touch steering: watches the primary pointer (the first finger, or the
/// left mouse button) and hands finger movement to the player controller
/// under the slide and circle control types. The controller decides when it
/// listens, through EnableInputs.
class GameInput : public Behaviour {
public:
    static GameInput* Instance();

    /// The running touch routine (kept so that it can be stopped).
    CoroutineHandle touchHandleRoutine;
    /// Touch steering on or off.
    bool EnableInputs = false;

    /// Starts the touch routine, replacing one that runs already.
    void ActivateController();
    /// Stops the touch routine (the handle is kept).
    void DeactivateController();
    /// Whether the touch routine is running.
    bool controllerActive() const;

    /// Reference point of the next steering delta (screen pixels).
    Vector3 startTouchPosition() const { return _startTouchPosition; }
    /// Where the finger went down (screen pixels).
    Vector3 touchedPosition() const { return _touchedPosition; }

private:
    static inline Ref<GameInput> _Instance;

    /// Once per frame: touch-down, held, release, in that order.
    Coroutine TouchHandle();

    Vector3 _startTouchPosition;
    Vector3 _touchedPosition;
};
