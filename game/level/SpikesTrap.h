#pragma once
#include "game/level/Trap.h"

/// A spike plate: bleeds its victim (the bleeding effect at the trap's
/// level), then its spikes pop up in 0.2 s and it shrinks away.
class SpikesTrap : public Trap {
    FW_REFLECTED;

public:
    /// Seconds of the spike pop.
    static constexpr float kPopTime = 0.2f;
    /// Extra height scale at the top of the pop.
    static constexpr float kPopHeight = 2.0f;

    void Awake() override;
    void Use(Character* character) override;

private:
    Coroutine SpikePop();
};
