#pragma once
#include <memory>
#include <vector>

#include "engine/data/DataAsset.h"
#include "game/level/PowerUpType.h"

class Texture2D;

/// The icons of the power-up kinds, one per kind (none for Random): gates
/// show them and the used-item icon over the archer carries them. Data
/// names each texture ("PowerUps/FireArrows"); the game's drawn icons are
/// registered under those names.
class PowerUpSpritesDataSO : public DataAsset {
public:
    std::shared_ptr<Texture2D> FrontArrows;
    std::shared_ptr<Texture2D> SideArrows;
    std::shared_ptr<Texture2D> AttackDamage;
    std::shared_ptr<Texture2D> AttackRate;
    std::shared_ptr<Texture2D> CriticalDamage;
    std::shared_ptr<Texture2D> CriticalDamageChance;
    std::shared_ptr<Texture2D> IncreseHealth;
    std::shared_ptr<Texture2D> HealthRecovery;
    std::shared_ptr<Texture2D> FireArrows;
    std::shared_ptr<Texture2D> IceArrows;
    std::shared_ptr<Texture2D> LightingArrows;
    std::shared_ptr<Texture2D> VoidArrows;
    std::shared_ptr<Texture2D> PoisonArrows;
    std::shared_ptr<Texture2D> KnockBack;
    std::shared_ptr<Texture2D> Stun;
    std::shared_ptr<Texture2D> ObstacleRicochet;
    std::shared_ptr<Texture2D> CharacterRicochet;
    std::shared_ptr<Texture2D> Penentration;
    std::shared_ptr<Texture2D> Burst;
    std::shared_ptr<Texture2D> AddLevel;
    std::shared_ptr<Texture2D> HummingArrows;

    /// The field of the same name as the kind; null for Random, any other
    /// value and an unset field.
    std::shared_ptr<Texture2D> GetPowerUpSprite(PowerUpType powerUpType) const;

    /// One line per kind without an icon.
    std::vector<std::string> Check() const override;
};
