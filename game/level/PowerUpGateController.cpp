/*
 * Decides in Awake which gates of a pair stand and hands each standing gate its kind, then waits
 * for a gate to call DisableGates. The kinds are settled before play reaches the gates, so the
 * icon shown is the power-up granted.
 */
#include "game/level/PowerUpGateController.h"

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "game/level/PowerUpGate.h"

void PowerUpGateController::Awake() {
    // Random mode overrides the kinds and switches set in the level data.
    if (randomGates) {
        powerUpType1 = PowerUpType::Random;
        powerUpType2 = PowerUpType::Random;
        // 1: the first gate only, 2: the second only, 3: both
        const int outcome = Random::Range(1, 4);
        enablePowerUpGate1 = outcome != 2;
        enablePowerUpGate2 = outcome != 1;
    }
    SetUpGate(this, powerUpGate1.Get(), enablePowerUpGate1, powerUpType1);
    SetUpGate(this, powerUpGate2.Get(), enablePowerUpGate2, powerUpType2);
}

// The kind is taken by reference, so a drawn one is written back to the controller's field. Each
// gate draws for itself, and nothing here keeps the two kinds different.
void PowerUpGateController::SetUpGate(PowerUpGateController* pair, PowerUpGate* gate, bool enable, PowerUpType& type) {
    if (!gate) return;
    gate->gameObject()->SetActive(enable);
    if (!enable) return;
    if (type == PowerUpType::Random) type = RandomPowerUpType();
    gate->Init(pair, type);
}

void PowerUpGateController::DisableGates() {
    if (PowerUpGate* gate = powerUpGate1.Get()) gate->gameObject()->SetActive(false);
    if (PowerUpGate* gate = powerUpGate2.Get()) gate->gameObject()->SetActive(false);
}

FW_REFLECT(PowerUpGateController) {
    type.Field("randomGates", &PowerUpGateController::randomGates)
        .Field("enablePowerUpGate1", &PowerUpGateController::enablePowerUpGate1)
        .Field("powerUpGate1", &PowerUpGateController::powerUpGate1)
        .Field("powerUpType1", &PowerUpGateController::powerUpType1)
        .Field("enablePowerUpGate2", &PowerUpGateController::enablePowerUpGate2)
        .Field("powerUpGate2", &PowerUpGateController::powerUpGate2)
        .Field("powerUpType2", &PowerUpGateController::powerUpType2);
}
