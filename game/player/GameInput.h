#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// Touch input: the two switches the flow sets.
class GameInput : public Behaviour {
public:
    static GameInput* Instance();

    /// Touch steering on or off.
    bool EnableInputs = false;
    /// Starts the per-frame touch reading.
    void ActivateController() { _controllerActive = true; }
    bool controllerActive() const { return _controllerActive; }

private:
    static inline Ref<GameInput> _Instance;
    bool _controllerActive = false;
};
