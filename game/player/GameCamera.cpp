/*
 * Steers the camera toward a goal worked out from the target's pose and the current phase. The
 * methods that reset the camera or choose a view set the phase and the smoothing times or the
 * follow flags, and LateUpdate reads them each frame to ease position and view direction. The
 * fixed boss view works differently: it turns Follow off and lets a coroutine move the transform,
 * so that the two do not write to it in the same frame. The boss reference is found on demand and
 * emptied whenever a reset or a new fight makes it stale.
 */
#include "game/player/GameCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/core/GameCore.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/level/BossArea.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"

namespace {
// These smoothing values are times in seconds handed to SmoothDamp, so a smaller one arrives
// sooner: the chest view at 0.5 eases in far more slowly than the gameplay view at 0.1.
constexpr float kResetSmoothing = 0.1f;
constexpr float kBossPositionSmoothing = 0.075f;
constexpr float kBossRotationSmoothing = 0.1f;
constexpr float kChestSmoothing = 0.5f;
constexpr float kBossPlacementSeconds = 1.0f;
}  // namespace

GameCamera* GameCamera::Instance() { return FindInstance(_Instance); }

void GameCamera::Awake() { mainCamera = GetComponent<Camera>(); }

// Target must be set; the callers check it first. Only the horizontal parts of the axes are used,
// so the height is o.y alone. With right (0, 0, -1) and forward (1, 0, 0), an offset of (1, 4, -6)
// becomes (-6, 4, -1).
Vector3 GameCamera::PhaseOffset(Vector3 o) const {
    const Transform* t = Target.Get();
    const Vector3 right = t->right();
    const Vector3 forward = t->forward();
    return {right.x * o.x + forward.x * o.z, o.y, right.z * o.x + forward.z * o.z};
}

Vector3 GameCamera::GoalDirection(Vector3 r, float yaw) const {
    const Vector3 targetForward = Quaternion::AngleAxis(yaw, Vector3::up()) * Target->forward();
    const Transform* self = transform();
    // Adding the two turned directions tilts the view by about half of each angle.
    const Vector3 a = Quaternion::AngleAxis(r.x, self->right()) * targetForward;
    // Both turns use the camera's own current axes, so the result depends on how the camera is
    // facing at the time of the call. For r = (30, 0, 0) and a level camera facing along the
    // target's forward, a is pitched by 30 degrees and b not at all, so their normalized sum is
    // pitched by 15.
    const Vector3 b = Quaternion::AngleAxis(r.y, self->up()) * targetForward;
    return (a + b).normalized();
}

float GameCamera::BossBearing(Vector3 from) {
    // The level is searched only while no boss is held; later frames reuse the reference.
    if (!_boss) {
        GameCore* core = GameCore::Instance();
        LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
        if (!level) return 0.0f;
        _boss = level->LivingBoss();
    }
    const Character* boss = _boss.Get();
    // A dead boss gives 0, which lets the framing angle ease back to the target's forward instead
    // of staying on the body.
    if (!boss || boss->isDead) return 0.0f;
    Vector3 toBoss = boss->transform()->position() - from;
    Vector3 forward = Target->forward();
    // Heights are dropped so that a tall or raised boss does not change the bearing. What remains
    // may be almost zero, for instance with the boss straight below the point, and then there is
    // no usable direction.
    toBoss.y = forward.y = 0.0f;
    if (toBoss.sqrMagnitude() < 1e-6f || forward.sqrMagnitude() < 1e-6f) return 0.0f;
    // Measured about world up like the yaw in GoalDirection, so the result can be passed there
    // without changing its sign.
    return Vector3::SignedAngle(forward, toBoss, Vector3::up());
}

void GameCamera::LateUpdate() {
    Transform* target = Target.Get();
    if (!Follow || !target) return;
    Transform* self = transform();
    const float dt = Time::deltaTime;

    Vector3 phaseOffset, phaseRotation;
    bool following = true;
    switch (state) {
        case CameraState::Gameplay: phaseOffset = baseOffset, phaseRotation = baseRotation; break;
        case CameraState::Chest: phaseOffset = finishOffset, phaseRotation = finishRotation; break;
        case CameraState::Boss3D: phaseOffset = boss3DOffset, phaseRotation = boss3DRotation; break;
        // Start and Boss land here: they take their offset from startOffset below and leave the
        // view direction alone.
        default: following = false; break;
    }
    if (following) {
        offset = PhaseOffset(phaseOffset);
        float yaw = 0.0f;
        if (state == CameraState::Boss3D && boss3DFraming > 0.0f) {
            const Vector3 at = target->position();
            // Seen from the place the camera is heading for, not from where it is now, so the lag
            // of the position smoothing does not disturb the angle.
            const float bearing = BossBearing({at.x + offset.x, offset.y, at.z + offset.z});
            // The angle is smoothed by itself before the direction is smoothed below. With a
            // framing of 0.5 and the boss at 40 degrees, it settles at 20.
            _framingAngle = Mathf::SmoothDamp(_framingAngle, Mathf::Clamp01(boss3DFraming) * bearing,
                                              _framingVelocity, boss3DFramingTime, Mathf::Infinity, dt);
            yaw = _framingAngle;
        } else {
            // Clearing both makes the next framed boss view start from the target's forward with
            // no leftover turn or speed.
            _framingAngle = _framingVelocity = 0.0f;
        }
        if (FocusOnTarget) {
            const Vector3 goal = GoalDirection(phaseRotation, yaw);
            self->SetForward(Vector3::SmoothDamp(self->forward(), goal, velocityR, lerpRotationMultiplier,
                                                 Mathf::Infinity, dt));
        }
    } else {
        const Vector3 forward = target->forward();
        offset = {forward.x * startOffset.z, startOffset.y, forward.z * startOffset.z};
    }
    const Vector3 at = target->position();
    const Vector3 goal{at.x + offset.x, offset.y, at.z + offset.z};
    self->SetPosition(Vector3::SmoothDamp(self->position(), goal, velocityP, lerpPositionMultiplier, Mathf::Infinity, dt));
}

void GameCamera::ResetCamera() {
    Debug::Log("ResetCamera()");
    // Ends a move to the boss arena that may still be running, which would otherwise go on
    // overwriting the position and direction set below. The choice between fixed and following
    // boss view is kept across a reset.
    StopAllCoroutines();
    _boss = nullptr;
    FocusOnTarget = true;
    lerpPositionMultiplier = lerpRotationMultiplier = kResetSmoothing;
    state = CameraState::Gameplay;
    Transform* self = transform();
    self->SetPosition(basePosition);
    // GoalDirection reads the camera's axes, so starting from identity makes the snapped view
    // independent of where the camera last looked.
    self->SetRotation(Quaternion::identity());
    if (Transform* target = Target.Get()) {
        offset = PhaseOffset(baseOffset);
        const Vector3 at = target->position();
        self->SetPosition({at.x + offset.x, offset.y, at.z + offset.z});
        self->SetForward(GoalDirection(baseRotation));
    }
    Follow = true;
}

void GameCamera::SetBossCamera() {
    // Emptied so that BossBearing looks up the boss of the level now being played.
    _boss = nullptr;
    lerpPositionMultiplier = kBossPositionSmoothing;
    lerpRotationMultiplier = kBossRotationSmoothing;
    if (_fixedBossView) {
        // The fixed view was chosen before the fight: look at this arena.
        state = CameraState::Boss;
        Follow = FocusOnTarget = false;
        PlaceFixedBossView();
        return;
    }
    state = CameraState::Boss3D;
    Follow = FocusOnTarget = true;
}

void GameCamera::SetChestCamera() {
    state = CameraState::Chest;
    lerpPositionMultiplier = lerpRotationMultiplier = kChestSmoothing;
}

// Remembers the choice for later SetBossCamera calls and also switches the view at once, whatever
// the current phase.
void GameCamera::EnableBoss3DCamera(bool enable) {
    _fixedBossView = !enable;
    if (enable) {
        state = CameraState::Boss3D;
        Follow = FocusOnTarget = true;
        PlayerManager* manager = PlayerManager::Instance();
        ::PlayerController* controller = manager ? manager->PlayerController.Get() : nullptr;
        // The figure goes back to its parent's origin for the following view; without a manager,
        // controller or figure this step is skipped.
        if (PlayerCharacter* figure = controller ? controller->character.Get() : nullptr)
            figure->transform()->SetLocalPosition(Vector3::zero());
        return;
    }
    state = CameraState::Boss;
    Follow = FocusOnTarget = false;
    PlaceFixedBossView();
}

void GameCamera::PlaceFixedBossView() {
    GameCore* core = GameCore::Instance();
    LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
    if (level && level->bossArea && isActiveAndEnabled()) {
        // Stops an earlier move first, so that repeated calls do not leave two coroutines pulling
        // the camera along different paths.
        StopAllCoroutines();
        StartCoroutine(MoveCameraToBossArea());
        return;
    }
    transform()->SetPosition(endBossPosition);
    transform()->SetForward(bossVector);
}

Coroutine GameCamera::MoveCameraToBossArea() {
    GameCore* core = GameCore::Instance();
    LevelController* level = core ? core->CurrentLevel.Get() : nullptr;
    BossArea* area = level ? level->bossArea.Get() : nullptr;
    if (!area) co_return;
    Transform* self = transform();
    // The pitch axis is the camera's right before the move begins. Start and end are both fixed
    // here, so the path does not bend as the camera turns or if the arena moves.
    bossVector = Quaternion::AngleAxis(bossEulerAngles.x, self->right()) * area->transform()->forward();
    const Vector3 startForward = self->forward();
    const Vector3 startPosition = self->position();
    endBossPosition = area->transform()->position() + bossOffset;
    float t = 0.0f;
    while (t < kBossPlacementSeconds) {
        // Here t is both the elapsed seconds and the 0 to 1 blend fraction, which agree only
        // because kBossPlacementSeconds is 1. Another duration would need t divided by it.
        self->SetPosition(Vector3::Lerp(startPosition, endBossPosition, t));
        self->SetForward(Vector3::Slerp(startForward, bossVector, t));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // The loop stops short of the end: with frames of 0.25 s the last blend is at 0.75. Writing
    // the goal itself closes the remaining gap.
    self->SetPosition(endBossPosition);
    self->SetForward(bossVector);
}

// A new state needs an entry here and a case in LateUpdate, whose default treats it as a phase
// that does not follow.
FW_REFLECT_ENUM(CameraState) {
    type.Value("Start", CameraState::Start)
        .Value("Gameplay", CameraState::Gameplay)
        .Value("Boss", CameraState::Boss)
        .Value("Chest", CameraState::Chest)
        .Value("Boss3D", CameraState::Boss3D);
}

// Target, the smoothing velocities and the computed arena placement are not listed, as they are
// working state set while the game runs.
FW_REFLECT(GameCamera) {
    type.Field("Follow", &GameCamera::Follow)
        .Field("FocusOnTarget", &GameCamera::FocusOnTarget)
        .Field("startOffset", &GameCamera::startOffset)
        .Field("startRotation", &GameCamera::startRotation)
        .Field("basePosition", &GameCamera::basePosition)
        .Field("baseOffset", &GameCamera::baseOffset)
        .Field("baseRotation", &GameCamera::baseRotation)
        .Field("bossOffset", &GameCamera::bossOffset)
        .Field("bossEulerAngles", &GameCamera::bossEulerAngles)
        .Field("finishOffset", &GameCamera::finishOffset)
        .Field("finishRotation", &GameCamera::finishRotation)
        .Field("boss3DOffset", &GameCamera::boss3DOffset)
        .Field("boss3DRotation", &GameCamera::boss3DRotation)
        .Field("boss3DFraming", &GameCamera::boss3DFraming)
        .Field("boss3DFramingTime", &GameCamera::boss3DFramingTime)
        .Field("winRotation", &GameCamera::winRotation)
        .Field("winOffset", &GameCamera::winOffset)
        .Field("state", &GameCamera::state)
        .Field("lerpPositionMultiplier", &GameCamera::lerpPositionMultiplier)
        .Field("lerpRotationMultiplier", &GameCamera::lerpRotationMultiplier)
        .Method("ResetCamera", &GameCamera::ResetCamera)
        .Method("EnableBoss3DCamera", &GameCamera::EnableBoss3DCamera)
        .Method("CameraFollow", &GameCamera::CameraFollow);
}
