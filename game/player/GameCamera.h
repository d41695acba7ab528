#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/player/CameraState.h"

class Camera;
class Character;
class Transform;

/// The main camera's controller: follows a target (the player controller)
/// from the offset of the current phase and looks along the target's
/// forward tilted by the phase's angles. Position and view direction ease
/// toward their goals by critically damped smoothing. Offsets are x right,
/// y height (absolute, whatever the target's height), z along the target's
/// forward; angles are degrees (x pitch, y yaw). In the following boss view
/// the target's forward is first turned toward the boss by boss3DFraming.
/// Runs after the frame's updates so that it sees where the path and the
/// figure ended up.
class GameCamera : public Behaviour {
public:
    static GameCamera* Instance();

    /// The camera on the same object (taken when created).
    Ref<Camera> mainCamera;
    bool Follow = false;
    /// The view direction follows the target.
    bool FocusOnTarget = false;
    Ref<Transform> Target;
    /// Start and fixed-boss phases: y height, z distance along the target's forward.
    Vector3 startOffset;
    Vector3 startRotation;
    /// Where a reset puts the camera when there is no target.
    Vector3 basePosition;
    /// Gameplay phase offset and view angles.
    Vector3 baseOffset;
    Vector3 baseRotation;
    /// Fixed boss view: position relative to the arena, and the pitch (x)
    /// applied to the arena's forward.
    Vector3 bossOffset;
    Vector3 bossEulerAngles;
    /// Chest phase.
    Vector3 finishOffset;
    Vector3 finishRotation;
    /// Following boss view.
    Vector3 boss3DOffset;
    Vector3 boss3DRotation;
    /// Following boss view: the share (0 to 1) of the boss's bearing, seen
    /// from behind the archer, that the view turns by. A half puts the archer
    /// and the boss at equal angles either side of the screen's middle, so a
    /// narrow portrait frame holds both; 0 looks along the target's forward.
    float boss3DFraming = 0.0f;
    /// Smoothing time of that turn (s): short enough to keep up with a
    /// boss's dash, long enough that the view does not jerk.
    float boss3DFramingTime = 0.12f;
    Vector3 winRotation{40.0f, 0.0f, 0.0f};
    Vector3 winOffset{0.0f, 4.0f, -4.0f};
    Quaternion baseQuaternion;
    /// Offset in force, recomputed each frame.
    Vector3 offset;
    CameraState state = CameraState::Gameplay;
    /// Smoothing time of the position (s).
    float lerpPositionMultiplier = 1.0f;
    /// Smoothing time of the view direction (s).
    float lerpRotationMultiplier = 1.0f;
    Vector3 velocityP{1.0f, 1.0f, 1.0f};
    Vector3 velocityR{1.0f, 1.0f, 1.0f};
    /// Fixed boss view placement, computed by MoveCameraToBossArea.
    Vector3 endBossPosition;
    Vector3 bossVector;

    Vector3 CameraOffset() const { return baseOffset; }
    void SetCameraOffset(Vector3 value) { baseOffset = value; }
    Vector3 CameraRotation() const { return baseRotation; }
    void SetCameraRotation(Vector3 value) { baseRotation = value; }

    /// Snaps behind the target in the gameplay view and starts following.
    void ResetCamera();
    /// The boss fight's view: the following boss view, or the fixed view
    /// of the arena when that was chosen (EnableBoss3DCamera(false)).
    void SetBossCamera();
    void SetChestCamera();
    /// Tuning switch: the following boss view (true) or the fixed one (false).
    void EnableBoss3DCamera(bool enable);
    void SetTarget(Transform* cameraTarget) { Target = cameraTarget; }
    void CameraFollow(bool enabled) { Follow = enabled; }
    /// Whether the fixed boss view is the chosen one.
    bool fixedBossView() const { return _fixedBossView; }

    void Awake() override;
    void LateUpdate() override;

private:
    static inline Ref<GameCamera> _Instance;

    /// The offset of a following phase from the target's horizontal axes.
    Vector3 PhaseOffset(Vector3 o) const;
    /// The target's forward (turned by yaw degrees about world up) tilted by
    /// angles r about the camera's right and up axes.
    Vector3 GoalDirection(Vector3 r, float yaw = 0.0f) const;
    /// The bearing (degrees about world up) of the current level's living
    /// boss from the point `from`, against the target's forward; 0 without one.
    float BossBearing(Vector3 from);
    /// One second's move from the current view to the fixed view of the
    /// current level's boss arena.
    Coroutine MoveCameraToBossArea();
    /// Starts MoveCameraToBossArea when the level has an arena; otherwise
    /// takes the last computed fixed view at once.
    void PlaceFixedBossView();

    bool _fixedBossView = false;
    /// The boss the following boss view frames (found in the current level).
    Ref<Character> _boss;
    float _framingAngle = 0.0f;
    float _framingVelocity = 0.0f;
};
