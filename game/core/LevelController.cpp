/*
 * Sets a level up and plays out its ending as a chain of steps. Start passes the path on, while
 * Init must spawn the figure first, then set up the chest, then change the enemies' levels, since
 * each step reads what the one before left. OnFinish freezes the usual controls and starts
 * MovePlayerToCenter, which in turn starts ShootAtChest, and that ends in GameCore::LevelWin. The
 * managers are looked up afresh and tested for null at each use. The two coroutines run over many
 * frames, so they hold objects by Ref or look them up again.
 */
#include "game/core/LevelController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/core/GameCore.h"
#include "game/core/GameSettings.h"
#include "game/core/HapticManager.h"
#include "game/core/PlayerManager.h"
#include "game/level/BossArea.h"
#include "game/level/ChestController.h"
#include "game/player/GameCamera.h"
#include "game/player/GameInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"

namespace {
// The walk to the centre ends here; taps shoot from then on.
constexpr float kChestStand = 0.99f;
// Seconds for blending the figure's rotation to zero. The walk lasts as long as the path does, so
// it can end before or after this time.
constexpr float kTurnSeconds = 1.0f;
constexpr float kChestCameraSmoothing = 0.5f;
constexpr float kWinDelay = 1.0f;

::PlayerController* Controller() {
    // Null when the manager or its controller is absent, and Figure() is null as well when no
    // character is spawned.
    PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->PlayerController.Get() : nullptr;
}
PlayerCharacter* Figure() {
    ::PlayerController* pc = Controller();
    return pc ? pc->character.Get() : nullptr;
}
float ControlSpeed() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->playerParameters.controlSpeed : 0.0f;
}
void SetTouchInput(bool enable) {
    if (GameInput* input = GameInput::Instance()) input->EnableInputs = enable;
}
/// An angle of 0..360 as -180..180, so that a blend to 0 takes the short way.
float Signed(float degrees) { return Mathf::DeltaAngle(0.0f, degrees); }
}  // namespace

int LevelController::EnemyOrder(const Character* a, const Character* b) {
    const float da = Vector3::Distance(Vector3::zero(), a->transform()->position());
    const float db = Vector3::Distance(Vector3::zero(), b->transform()->position());
    return da < db ? -1 : (da > db ? 1 : 0);
}

void LevelController::Start() {
    if (::PlayerController* pc = Controller()) pc->SetPath(levelPath.Get());
}

void LevelController::Init() {
    // The figure has to exist before the chest is set up: ChestController::Init adds the figure's
    // level to its own and falls back to 1 without one.
    if (PlayerManager* manager = PlayerManager::Instance()) manager->InitPlayerController();
    // Before the raise: the chest sees the enemies' levels as authored.
    if (ChestController* c = chest.Get()) c->Init();

    GameCore* core = GameCore::Instance();
    EnabledEnemiesDataSO* enemies = core ? core->enabledEnemiesDataSO.Get() : nullptr;
    if (!enemies) return;
    std::vector<Character*> sorted;
    // Null references are dropped before ranking, so they use up no rank.
    for (const Ref<Character>& e : enemies->Items)
        if (Character* c = e.Get()) sorted.push_back(c);
    // Enemies at equal distance compare as 0, and the stable sort leaves them in the order of
    // Items, so equal input gives equal levels.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Character* a, const Character* b) { return EnemyOrder(a, b) < 0; });
    // 0 for the four nearest, then one more for every three.
    int amount = 0;
    // Ranks 0 to 3 get 0, ranks 4 to 6 get 1, ranks 7 to 9 get 2. The amount grows after it is
    // used, so rank 3 still has the old value; without the test for 0 the step would come right
    // after the nearest enemy. An enemy without data still counts as a rank.
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (CharacterData* data = sorted[i]->characterData()) data->ChangeLevel(amount);
        if (i != 0 && i % 3 == 0) ++amount;
    }
}

void LevelController::EnableTutorials(bool enable) {
    for (auto& t : tutorialsObjects)
        if (GameObject* go = t.Get()) go->SetActive(enable);
}

Character* LevelController::LivingBoss() const {
    for (Character* c : gameObject()->GetComponentsInChildren<Character>())
        if (c->isBoss && !c->isDead) return c;
    return nullptr;
}

void LevelController::OnBoss() {
    GameCore* core = GameCore::Instance();
    // Without a GameCore nothing happens here, whereas OnFinish still runs its chest part.
    if (!core) return;
    if (EnabledEnemiesDataSO* enemies = core->enabledEnemiesDataSO.Get()) enemies->DisableAllNoBoss();
    core->LevelBoss();
}

void LevelController::OnFinish() {
    GameCore* core = GameCore::Instance();
    if (core)
        if (EnabledEnemiesDataSO* enemies = core->enabledEnemiesDataSO.Get()) enemies->DisableAllNoBoss();
    // This is shared settings state, not state of the level, and this class does not set it back.
    if (GameSettings* settings = GameSettings::Instance()) settings->playerParameters.projectileTracking = false;
    ChestController* c = chest.Get();
    // A level without a chest is won at once, with input, figure and camera left as they are.
    if (!c) {
        if (core) core->LevelWin();
        return;
    }
    SetTouchInput(false);
    if (PlayerCharacter* figure = Figure()) {
        figure->AttackEnabled = false;
        figure->MoveEnabled = false;
    }
    if (GameCamera* camera = GameCamera::Instance()) {
        camera->lerpPositionMultiplier = kChestCameraSmoothing;
        camera->lerpRotationMultiplier = kChestCameraSmoothing;
        camera->state = CameraState::Chest;
    }
    // Taken before the walk, so it reflects the player's level at the end of the path.
    // ShootAtChest loops on the chest's money, not on this count.
    chestShoots = c->GetChestShoots();
    StartCoroutine(MovePlayerToCenter());
}

Coroutine LevelController::MovePlayerToCenter() {
    ::PlayerController* pc = Controller();
    PlayerCharacter* figure = Figure();
    if (!pc || !figure) co_return;
    // Either object may be destroyed while the coroutine is suspended. The Refs then test false,
    // where the raw pointers would dangle, so after a wait only the Refs are used.
    Ref<::PlayerController> controllerRef = pc;
    Ref<PlayerCharacter> figureRef = figure;

    pc->ChangeControls(ControlType::Slide);
    figure->Target = nullptr;
    SetTouchInput(false);
    figure->SetMoveWeight(1.0f);
    figure->SetState(CharacterState::Run, false, false);
    const Vector3 e = figure->transform()->localEulerAngles();
    // An angle of 350 becomes -10, so the blend turns the figure by 10 degrees rather than by 350.
    const Vector3 start{Signed(e.x), Signed(e.y), Signed(e.z)};
    float t = 0.0f;
    pc->SetPathSpeed(ControlSpeed());

    // The path position alone ends the walk; the sideways move and the turn below run alongside
    // it.
    while (controllerRef && figureRef && controllerRef->GetPathPercent() < kChestStand) {
        Transform* body = figureRef->transform();
        const float dt = Time::deltaTime;
        // Local zero is the middle of the path. At a control speed of 4 and a frame of 0.02 s the
        // figure moves at most 0.08 units, and MoveTowards does not overshoot.
        body->SetLocalPosition(Vector3::MoveTowards(body->localPosition(), Vector3::zero(), dt * ControlSpeed()));
        // Blends from the fixed start angles, not from the current ones: a start of -40 is -30
        // after a quarter of the turn time. The clamp holds it at zero afterwards.
        body->SetLocalEulerAngles(start + (Vector3::zero() - start) * Mathf::Clamp01(t / kTurnSeconds));
        t += dt;
        co_await NextFrame();
    }
    if (!controllerRef || !figureRef) co_return;
    Transform* body = figureRef->transform();
    // The path may end before the move or the turn is complete, so both are set to their end
    // values here.
    body->SetLocalPosition(Vector3::zero());
    body->SetLocalEulerAngles(Vector3::zero());
    figureRef->SetMoveWeight(0.0f);
    figureRef->SetState(CharacterState::Idle, false, false);
    controllerRef->ChangeControls(ControlType::Tap);
    StartCoroutine(ShootAtChest());
}

Coroutine LevelController::ShootAtChest() {
    Debug::Log("NOTE: ShootAtChest. Need to chech on object different angles random point selection");
    // The chest is tested on each pass because it may be destroyed between frames. Its money falls
    // in ChestController::DropMoney when a projectile hits, not at the tap.
    while (chest && chest->money > 0) {
        // True only in the frame of the press, so holding a finger down gives one shot. It is read
        // from Input directly, as OnFinish has cleared GameInput's EnableInputs.
        if (Input::GetMouseButtonDown(0)) {
            HapticManager::HapticMedium();
            if (PlayerCharacter* figure = Figure()) {
                figure->PlayAnimation("attack_once");
                // Aims one unit above the chest's position.
                figure->AttackAtPoint(chest->transform()->position() + Vector3::up());
            }
        }
        // Waits on every pass, with or without a tap; otherwise the loop would hold up the frame
        // in which the money could change.
        co_await NextFrame();
    }
    if (PlayerCharacter* figure = Figure()) figure->SetState(CharacterState::Idle, false, true);
    co_await WaitForSeconds(kWinDelay);
    if (GameCore* core = GameCore::Instance()) core->LevelWin();
}

FW_REFLECT(LevelController) {
    type.Field("levelPath", &LevelController::levelPath)
        .Field("IsBossLevel", &LevelController::IsBossLevel)
        .Field("bossArea", &LevelController::bossArea)
        .Field("chest", &LevelController::chest)
        .Field("tutorialsObjects", &LevelController::tutorialsObjects)
        .Field("chestShoots", &LevelController::chestShoots)
        .Method("OnBoss", &LevelController::OnBoss)
        .Method("OnFinish", &LevelController::OnFinish);
}
