/*
 * Drives an enemy from its spawn to its death: it looks for the player, runs at a living target,
 * attacks within reach and turns to face it. Update calls UpdateTarget first, which hands a living
 * target to Chase, and goes on only if the figure is still active. The shared enemy set is joined
 * in OnEnable and left on disabling or death. Death runs as a listener of the base class's death
 * event, and for a boss it also wins the level and leaves a chest.
 */
#include "game/characters/EnemyCharacter.h"

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/level/ChestController.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/vfx/VFXManager.h"

namespace {
/// The archer figure of the level, or null between levels.
Character* PlayerFigure() {
    PlayerManager* pm = PlayerManager::Instance();
    PlayerController* pc = pm ? pm->PlayerController.Get() : nullptr;
    return pc ? pc->character.Get() : nullptr;
}
}  // namespace

void EnemyCharacter::Awake() {
    Character::Awake();
    // Subscribed once for the figure's life: an enemy enabled again (a boss
    // switched off and on) still runs its death once.
    OnDeathAction.AddListener(this, &EnemyCharacter::Death);
}

void EnemyCharacter::OnEnable() {
    // Taken anew at each enabling. Death puts the chest and the money burst here, not where the
    // boss fell.
    _baseSpawnPosition = transform()->position();
    if (EnabledEnemiesDataSO* set = _enabledEnemiesDataSO.Get()) set->Add(this);
}

void EnemyCharacter::OnDisable() {
    if (EnabledEnemiesDataSO* set = _enabledEnemiesDataSO.Get()) set->Remove(this);
}

void EnemyCharacter::Update() {
    if (!isActionsEnabled || isDead || isDisabled()) return;
    UpdateTarget();
    // Chasing may have switched the figure off (left behind).
    if (!isActiveAndEnabled()) return;
    // Read after UpdateTarget, which may have just picked the player: such a target is faced in
    // this frame and chased from the next.
    Character* target = Target.Get();
    if (target && !target->isDead)
        RotateToTarget(target);
    else
        SetState(CharacterState::Idle, false, false);
}

void EnemyCharacter::UpdateTarget() {
    Character* target = Target.Get();
    if (target && !target->isDead) {
        Chase(target);
        return;
    }
    Character* player = PlayerFigure();
    if (!player) return;
    const float d2 = (player->transform()->position() - transform()->position()).sqrMagnitude();
    // Squares are compared to spare a root: with fovRadius 5, a player 3 across and 4 ahead gives
    // 25 <= 25 and is seen.
    if (d2 <= fovRadius * fovRadius) {
        Target = player;
        // Enemies alerted by this call already have a living target, so they skip this search and
        // do not pass the alert on.
        GetEnemyAgroFor(player);
    }
}

void EnemyCharacter::Chase(Character* target) {
    Transform* self = transform();
    const Vector3 at = self->position();
    const Vector3 goal = target->transform()->position();
    const float d2 = (goal - at).sqrMagnitude();
    WeaponController* controller = weaponController.Get();
    const Weapon* weapon = controller ? controller->weapon.Get() : nullptr;
    // Without a weapon the figure still stops short of its target.
    const float reach = weapon ? weapon->attackRadius : attackRadius;
    if (d2 <= reach * reach) {
        SetState(CharacterState::Idle, false, false);
        Attack();
        return;
    }
    SetState(CharacterState::Run, false, false);
    const CharacterData* data = characterData();
    // The speed comes from the current stats, so changes to them act at once; without stats the
    // figure runs in place.
    const float speed = data ? data->stats.moveSpeed : 0.0f;
    self->SetPosition(Vector3::MoveTowards(at, goal, speed * Time::deltaTime));
    // Gives up when the target is far ahead along +z, measured before this frame's step. With a
    // distance of 20, a target 25 ahead switches the figure off, while one 25 behind does not.
    // OnDisable then takes it out of the set.
    if (d2 > kLeftBehindDistance * kLeftBehindDistance && goal.z > at.z && !isBoss) gameObject()->SetActive(false);
}

void EnemyCharacter::RotateToTarget(const Character* target) {
    Transform* self = transform();
    const Vector3 v = (target->transform()->position() - self->position()).normalized();
    // The facing changes by at most rotationSpeed per second: at 5 and a frame of 0.02 s, by 0.1.
    const Vector3 forward = Vector3::MoveTowards(self->forward(), v, Time::deltaTime * rotationSpeed);
    // Standing on the target (or turning exactly about) gives no direction: keep the facing.
    if (forward.sqrMagnitude() > 1e-8f) self->SetForward(forward);
}

void EnemyCharacter::Attack() {
    if (WeaponController* controller = weaponController.Get()) controller->Attack();
}

void EnemyCharacter::Death() {
    // The body stays active until its removal, so it leaves the set now; the later call in
    // OnDisable finds no member and does nothing.
    if (EnabledEnemiesDataSO* set = _enabledEnemiesDataSO.Get()) set->Remove(this);
    if (isBoss) {
        if (GameCore* core = GameCore::Instance()) {
            core->LevelWin();
            if (const GameObject* chestTemplate = core->chest.Get()) {
                LevelController* level = core->CurrentLevel.Get();
                GameObject* chest = Instantiate(chestTemplate, level ? level->transform() : nullptr);
                if (ChestController* c = chest ? chest->GetComponent<ChestController>() : nullptr) c->EnableBar(false);
                if (chest) chest->transform()->SetPosition(_baseSpawnPosition + Vector3::down() * kChestDrop);
            }
        }
        VFXManager::PlayVFX(VFXType::Blast_Money_Big, _baseSpawnPosition + Vector3::up() * kMoneyBurstHeight);
        AudioManager::Emit("CoinBurst.Big", _baseSpawnPosition);
    }
    if (Collider* main = collider()) main->SetEnabled(false);
}

FW_REFLECT(EnemyCharacter) {
    type.Base<Character>()
        .Field("rotationSpeed", &EnemyCharacter::rotationSpeed)
        .Field("moveSpeed", &EnemyCharacter::moveSpeed)
        .Field("attackRadius", &EnemyCharacter::attackRadius)
        .Field("fovRadius", &EnemyCharacter::fovRadius)
        .Field("_enabledEnemiesDataSO", &EnemyCharacter::_enabledEnemiesDataSO)
        .Field("_baseSpawnPosition", &EnemyCharacter::_baseSpawnPosition)
        .Field("isActionsEnabled", &EnemyCharacter::isActionsEnabled);
}
