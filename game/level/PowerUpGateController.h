#pragma once
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/level/PowerUpType.h"

class PowerUpGate;

/// A pair of gates across the path. When the level is created it decides
/// which gates stand and what they grant: fixed by the level's author, or
/// drawn at random (one of the three outcomes first only, second only and
/// both; a kind left at Random is drawn among the 21 real ones). Passing
/// either gate takes both away, so a pair grants at most once.
class PowerUpGateController : public Behaviour {
    FW_REFLECTED;

public:
    /// Draw which gates stand (each kind is then drawn too).
    bool randomGates = false;
    bool enablePowerUpGate1 = false;
    Ref<PowerUpGate> powerUpGate1;
    PowerUpType powerUpType1 = PowerUpType::Random;
    bool enablePowerUpGate2 = false;
    Ref<PowerUpGate> powerUpGate2;
    PowerUpType powerUpType2 = PowerUpType::Random;

    /// Deactivates the objects of both gates.
    void DisableGates();

    /// Sets the pair up (once, when the level is created).
    void Awake() override;

private:
    static void SetUpGate(PowerUpGateController* pair, PowerUpGate* gate, bool enable, PowerUpType& type);
};
