/*
 * Runs a chest that gives way hit by hit. Init sizes it from the enemies' and the player's levels,
 * so it needs the spawned figure and must come before hits are counted. A projectile entering the
 * trigger leads to DropMoney, which lowers the money, updates the bar, wobbles the model, plays
 * effects and reports to PlayerManager. The money is also the chest's health: once it is used up
 * the object is deactivated, and LevelController's tap loop, which watches the same field, ends.
 */
#include "game/level/ChestController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/CharacterBar.h"
#include "game/vfx/VFXManager.h"

namespace {
/// Heights of the money blasts above the chest.
constexpr float kBlastHeight = 1.0f;
constexpr float kBigBlastHeight = 1.5f;
}  // namespace

void ChestController::Awake() {
    if (GameObject* model = chest.Get()) {
        // The resting pose is recorded once, before any wobble, so that HitAnimation has a fixed
        // pose to return to.
        _baseLocalEulerAngles = model->transform()->localEulerAngles();
        _baseLocalScale = model->transform()->localScale();
    }
    _baseMoney = money;
}

int ChestController::EnemiesLevel() {
    const GameCore* core = GameCore::Instance();
    const EnabledEnemiesDataSO* set = core ? core->enabledEnemiesDataSO.Get() : nullptr;
    return set ? set->GetEnemiesLevel() : 0;
}

int ChestController::PlayerLevelNow() {
    const PlayerManager* manager = PlayerManager::Instance();
    const ::PlayerController* controller = manager ? manager->PlayerController.Get() : nullptr;
    const PlayerCharacter* figure = controller ? controller->character.Get() : nullptr;
    const CharacterData* data = figure ? figure->characterData() : nullptr;
    // Level 1 stands in while there is no figure or it has no data.
    return data ? data->level : 1;
}

void ChestController::Init() {
    playerLevel = PlayerLevelNow();
    // With an enemies' level of 8 and a player level of 2 the chest gets level 10. Without enemies
    // it equals the player's level, the case GetChestShoots treats apart.
    level = Mathf::AddSaturated(EnemiesLevel(), playerLevel);
    // Both values are set together, so the bar's fraction starts at 1.
    money = _baseMoney = Mathf::MultiplySaturated(kHitsToEmpty, level);
    // As money is kHitsToEmpty times the level, a hit takes the level itself, 10 in the example,
    // unless the product was cut off at the int limit.
    moneyPerShoot = static_cast<int>(std::ceil(static_cast<float>(money) / kHitsToEmpty));
    if (CharacterBar* bar = _characterBar.Get()) bar->SetLevel(level);
}

int ChestController::GetChestShoots() const {
    // The gap between chest and player at Init, against which the gap of today is measured.
    const int span = Mathf::SubtractSaturated(level, playerLevel);
    // Without enemies at Init the chest was at the player's level: one shot.
    const float fraction =
        span != 0 ? Mathf::Clamp01(static_cast<float>(Mathf::SubtractSaturated(level, PlayerLevelNow())) / static_cast<float>(span)) : 1.0f;
    // A player who gained nothing has fraction 1 and gets 1 shot; one who reached the chest's
    // level has fraction 0 and gets kHitsToEmpty. With chest level 12, player level 2 at Init and
    // 7 now, the fraction is 5 / 10, halfway between the two, rounded up.
    return static_cast<int>(std::ceil(kHitsToEmpty + (1 - kHitsToEmpty) * fraction));
}

void ChestController::EnableBar(bool enable) {
    // The bar and the collider go together: while the collider is off, no projectile triggers a
    // hit.
    if (CharacterBar* bar = _characterBar.Get()) bar->gameObject()->SetActive(enable);
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(enable);
}

void ChestController::DropMoney() {
    // The subtraction comes first, so the bar, the sounds and the effects below all go by the new
    // amount.
    money = Mathf::SubtractSaturated(money, moneyPerShoot);
    if (CharacterBar* bar = _characterBar.Get())
        bar->UpdateHealth(_baseMoney != 0 ? static_cast<float>(money) / static_cast<float>(_baseMoney) : 0.0f);
    StartWobble();
    const Vector3 at = transform()->position();
    AudioManager::Emit(money <= 0 ? "ChestOpened" : "ChestHit", at);
    if (money <= 0) {
        VFXManager::PlayVFX(VFXType::Blast_Money_Big, at + Vector3::up() * kBigBlastHeight);
        gameObject()->SetActive(false);
    } else {
        VFXManager::PlayVFX(VFXType::Blast_Money, at + Vector3::up() * kBlastHeight);
    }
    // what is left in the chest after this hit
    if (PlayerManager* manager = PlayerManager::Instance()) manager->AddMoney(money);
}

// The length is drawn anew for each wobble, so quick hits do not move in step.
void ChestController::StartWobble() { StartCoroutine(HitAnimation(Random::Effects().Range(kMinWobble, kMaxWobble))); }

Coroutine ChestController::HitAnimation(float time) {
    // The curves are read from 0 up to just below 1. A time of 0 skips the loop, so there is no
    // division by it.
    for (float t = 0.0f; t < time; t += Time::deltaTime) {
        const float s = t / time;
        if (GameObject* model = chest.Get()) {
            Transform* m = model->transform();
            // The z scale and, below, the x and z angles are carried over; the curves drive only
            // the x and y scale and the y angle.
            m->SetLocalScale(Vector3(_scaleXCurve.Evaluate(s) * _scaleXLength, _scaleYCurve.Evaluate(s) * _scaleYLength,
                                     m->localScale().z));
            const Vector3 angles = m->localEulerAngles();
            m->SetLocalEulerAngles(Vector3(angles.x, _rotationYCurve.Evaluate(s) * _rotationYLength, angles.z));
        }
        co_await NextFrame();
    }
    if (GameObject* model = chest.Get()) {
        // Wobbles may overlap when hits come quickly. Restoring the pose from Awake, not the one
        // found at the start of this wobble, keeps a half-finished shape from becoming permanent.
        model->transform()->SetLocalEulerAngles(_baseLocalEulerAngles);
        model->transform()->SetLocalScale(_baseLocalScale);
    }
}

void ChestController::Update() {
    // The H key shows the wobble without a hit and leaves the money alone.
    if (Input::GetKeyDown(KeyCode::H)) StartWobble();
}

void ChestController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    // The layer test turns away other colliders before the component lookup.
    if (go->layer != LayerMask::NameToLayer("Projectile")) return;
    Projectile* projectile = go->GetComponent<Projectile>();
    if (!projectile) return;
    // Freed before DropMoney, which on the last hit deactivates this object.
    projectile->Free();
    DropMoney();
}

FW_REFLECT(ChestController) {
    type.Field("money", &ChestController::money)
        .Field("chest", &ChestController::chest)
        .Field("_characterBar", &ChestController::_characterBar)
        .Field("level", &ChestController::level)
        .Field("moneyPerShoot", &ChestController::moneyPerShoot)
        .Field("_scaleXCurve", &ChestController::_scaleXCurve)
        .Field("_scaleYCurve", &ChestController::_scaleYCurve)
        .Field("_rotationYCurve", &ChestController::_rotationYCurve)
        .Field("_scaleXLength", &ChestController::_scaleXLength)
        .Field("_scaleYLength", &ChestController::_scaleYLength)
        .Field("_rotationYLength", &ChestController::_rotationYLength)
        .Field("playerLevel", &ChestController::playerLevel);
}
