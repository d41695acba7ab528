#pragma once
#include "engine/data/DataAsset.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/level/PowerUpType.h"

class Character;
class Collider;
class PowerUpGateController;
class PowerUpSpritesDataSO;
class SpriteRenderer;

/// One gate of a pair: shows its kind's icon and, when the archer runs
/// through its trigger volume, takes both gates of the pair away and grants
/// the kind: the change itself, the notification card, the icon rising over
/// the archer, the power-up burst on it and a medium vibration, in that order.
class PowerUpGate : public Behaviour {
    FW_REFLECTED;

public:
    /// Seconds the power-up burst stays on the archer.
    static constexpr float kBurstDuration = 1.5f;
    /// Height of the burst above the archer's feet.
    static constexpr float kBurstHeight = 0.5f;

    /// Shows the icon of the gate's kind.
    Ref<SpriteRenderer> _powerUpVisual;
    /// The icons (set in the editor).
    AssetRef<PowerUpSpritesDataSO> _powerUpSpritesData;

    PowerUpGateController* powerUpGateController() const { return _powerUpGateController.Get(); }
    PowerUpType powerUpType() const { return _powerUpType; }

    /// Joins the pair and takes the kind; the visual shows its icon.
    void Init(PowerUpGateController* powerUpGateController, PowerUpType powerUpType);

    /// Only a Character on the "Player" layer passes the gate.
    void OnTriggerEnter(Collider& other) override;

private:
    /// Grants the gate's kind to character.
    void Use(Character* character);
    /// The change of the kind on the tuning parameters, the character or its weapon.
    void Apply(Character* character) const;

    Ref<PowerUpGateController> _powerUpGateController;
    PowerUpType _powerUpType = PowerUpType::Random;
};
