#include "game/level/ChestController.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/core/GameCore.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/vfx/VFXManager.h"

namespace {
constexpr int kHitsToEmpty = 10;

int PlayerLevelNow() {
    PlayerManager* manager = PlayerManager::Instance();
    ::PlayerController* pc = manager ? manager->PlayerController.Get() : nullptr;
    PlayerCharacter* figure = pc ? pc->character.Get() : nullptr;
    CharacterData* data = figure ? figure->characterData() : nullptr;
    return data ? data->level : 1;
}
}  // namespace

void ChestController::Awake() { _baseMoney = money; }

void ChestController::Init() {
    int enemies = 0;
    GameCore* core = GameCore::Instance();
    if (EnabledEnemiesDataSO* set = core ? core->enabledEnemiesDataSO.Get() : nullptr)
        for (const Ref<Character>& e : set->Items)
            if (Character* c = e.Get())
                if (CharacterData* data = c->characterData()) enemies += data->level;
    playerLevel = PlayerLevelNow();
    level = enemies + playerLevel;
    money = _baseMoney = kHitsToEmpty * level;
    moneyPerShoot = static_cast<int>(std::ceil(static_cast<float>(money) / kHitsToEmpty));
}

int ChestController::GetChestShoots() const {
    const int now = PlayerLevelNow();
    const int span = level - playerLevel;
    // Without enemies the chest is at the player's level: one shot.
    const float f = span != 0 ? Mathf::Clamp(static_cast<float>(level - now) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
    return static_cast<int>(std::ceil(kHitsToEmpty + (1 - kHitsToEmpty) * f));
}

void ChestController::DropMoney() {
    money -= moneyPerShoot;
    const Vector3 at = transform()->position();
    if (money <= 0) {
        VFXManager::PlayVFX(VFXType::Blast_Money_Big, at + Vector3::up() * 1.5f);
        gameObject()->SetActive(false);
    } else {
        VFXManager::PlayVFX(VFXType::Blast_Money, at + Vector3::up());
    }
    if (PlayerManager* manager = PlayerManager::Instance()) manager->AddMoney(money);
}

void ChestController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->layer != LayerMask::NameToLayer("Projectile")) return;
    Projectile* projectile = go->GetComponent<Projectile>();
    if (!projectile) return;
    projectile->Free();
    DropMoney();
}

FW_REFLECT(ChestController) {
    type.Field("money", &ChestController::money)
        .Field("chest", &ChestController::chest)
        .Field("level", &ChestController::level)
        .Field("moneyPerShoot", &ChestController::moneyPerShoot)
        .Field("playerLevel", &ChestController::playerLevel);
}
