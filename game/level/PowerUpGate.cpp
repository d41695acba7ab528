/*
 * Grants one power-up when a Character on the player layer enters the gate's trigger. Init stores
 * the pair and the kind; OnTriggerEnter filters the collider, takes the gates away and then calls
 * Use, which has Apply make the change before it gives the feedback. The one stored kind picks the
 * change, the card, the icon and the name sent with the sound event. Changes land in the shared
 * GameSettings player parameters, the character's data or its weapon, depending on the kind.
 */
#include "game/level/PowerUpGate.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/characters/Character.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameSettings.h"
#include "game/core/HapticManager.h"
#include "game/level/PowerUpGateController.h"
#include "game/level/PowerUpSpritesDataSO.h"
#include "game/ui/GameUI.h"
#include "game/vfx/VFXType.h"

void PowerUpGate::Init(PowerUpGateController* powerUpGateController, PowerUpType powerUpType) {
    _powerUpGateController = powerUpGateController;
    _powerUpType = powerUpType;
    // Without the icon data the sprite is cleared, so the visual cannot go on showing the icon of
    // another kind.
    if (SpriteRenderer* visual = _powerUpVisual.Get())
        visual->sprite = _powerUpSpritesData ? _powerUpSpritesData->GetPowerUpSprite(powerUpType) : nullptr;
}

void PowerUpGate::OnTriggerEnter(Collider& other) {
    // The pair's other gate may have been taken earlier in the same step.
    if (!gameObject()->activeInHierarchy()) return;
    GameObject* go = other.gameObject();
    if (go->layer != LayerMask::NameToLayer("Player")) return;
    // The Character must sit on the object that owns the collider; parents are not searched, so a
    // collider on a child without its own Character is ignored.
    Character* character = go->GetComponent<Character>();
    if (!character) return;
    // The gates go before the grant, so an overlap with the other gate in the same step meets the
    // activity check above and grants nothing. A gate without a pair takes only itself away.
    if (PowerUpGateController* pair = _powerUpGateController.Get())
        pair->DisableGates();
    else
        gameObject()->SetActive(false);
    Use(character);
}

void PowerUpGate::Use(Character* character) {
    // The name is checked because joining a null pointer to a std::string is undefined.
    Debug::Log(std::string("Use = ") + (PowerUpTypeName(_powerUpType) ? PowerUpTypeName(_powerUpType) : "?"));
    Apply(character);
    const PowerUpText card = PowerUpTypeText(_powerUpType);
    const std::shared_ptr<Texture2D> icon =
        _powerUpSpritesData ? _powerUpSpritesData->GetPowerUpSprite(_powerUpType) : nullptr;
    if (GameUI* ui = GameUI::Instance()) ui->ShowPowerUpNotification(card.title, card.text, icon);
    character->SpawnUsedItem(icon);
    if (CharacterData* data = character->characterData())
        data->AddVFX(VFXType::Buff_PowerUp, Vector3::up() * kBurstHeight, kBurstDuration);
    HapticManager::HapticMedium();
    AudioManager::Emit("GatePassed", PowerUpTypeName(_powerUpType), character->transform()->position());
}

void PowerUpGate::Apply(Character* character) const {
    // A case whose target is missing changes nothing, and Use still goes on to the card and the
    // effects.
    GameSettings* settings = GameSettings::Instance();
    CharacterData* data = character->characterData();
    const WeaponController* controller = character->weaponController.Get();
    Weapon* weapon = controller ? controller->weapon.Get() : nullptr;
    const WeaponManager* effects = WeaponManager::Instance();
    // Takes a pointer to a WeaponManager member, so a case only names its effect and the checks
    // for weapon and manager stand in one place.
    auto addEffect = [&](AssetRef<AttackEffect> WeaponManager::*effect) {
        if (weapon && effects) weapon->AddAttackEffect(effects->*effect);
    };
    GameSettings::PlayerParameters* p = settings ? &settings->playerParameters : nullptr;

    // The numeric steps add up from gate to gate: two AttackDamage gates raise damage by 4.
    switch (_powerUpType) {
        case PowerUpType::FrontArrows: if (p) p->projectileForwardLevel += 1; break;
        case PowerUpType::SideArrows: if (p) p->projectileSpreadLevel += 1; break;
        case PowerUpType::AttackDamage: if (p) p->damage += 2.0f; break;
        // no lower bound: every gate takes 0.05 s off the time between shots
        case PowerUpType::AttackRate: if (p) p->weaponRate -= 0.05f; break;
        case PowerUpType::CriticalDamage: if (p) p->criticalDamage += 50.0f; break;
        case PowerUpType::CriticalDamageChance: if (p) p->criticalChance += 10.0f; break;
        case PowerUpType::IncreseHealth: if (data) data->IncreaseHealth(50); break;
        case PowerUpType::HealthRecovery: if (data) data->RecoverHealth(50); break;
        case PowerUpType::FireArrows: addEffect(&WeaponManager::fireAttackEffect); break;
        case PowerUpType::IceArrows: addEffect(&WeaponManager::iceAttackEffect); break;
        case PowerUpType::LightingArrows: addEffect(&WeaponManager::lightingAttackEffect); break;
        case PowerUpType::VoidArrows: addEffect(&WeaponManager::voidAttackEffect); break;
        case PowerUpType::PoisonArrows: addEffect(&WeaponManager::poisonAttackEffect); break;
        case PowerUpType::KnockBack: addEffect(&WeaponManager::knockAttackEffect); break;
        case PowerUpType::Stun: addEffect(&WeaponManager::stunAttackEffect); break;
        case PowerUpType::ObstacleRicochet: if (p) p->projectileRicochetObstacleLevel += 1; break;
        case PowerUpType::CharacterRicochet: if (p) p->projectileRicochetCharacterLevel += 1; break;
        case PowerUpType::Penentration: if (p) p->projectilePenetrationLevel += 1; break;
        case PowerUpType::Burst: if (p) p->projectileBurstLevel += 1; break;
        case PowerUpType::AddLevel: if (data) data->ChangeLevel(1); break;
        // A flag, not a level: a second gate of this kind changes nothing more.
        case PowerUpType::HummingArrows: if (p) p->projectileTracking = true; break;
        case PowerUpType::Random: break;
    }
}

FW_REFLECT(PowerUpGate) {
    type.Field("_powerUpVisual", &PowerUpGate::_powerUpVisual)
        .Field("_powerUpSpritesData", &PowerUpGate::_powerUpSpritesData)
        .Field("_powerUpGateController", &PowerUpGate::_powerUpGateController)
        .Field("_powerUpType", &PowerUpGate::_powerUpType);
}
