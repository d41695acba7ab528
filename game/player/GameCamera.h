#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/player/CameraState.h"

class Transform;

/// The camera controller: the fields and switches the flow sets.
class GameCamera : public Behaviour {
public:
    static GameCamera* Instance();

    /// Follows Target while true.
    bool Follow = false;
    Ref<Transform> Target;
    float lerpPositionMultiplier = 0.0f;
    float lerpRotationMultiplier = 0.0f;
    CameraState state = CameraState::Gameplay;

    void SetBossCamera() { state = CameraState::Boss; }

private:
    static inline Ref<GameCamera> _Instance;
};
