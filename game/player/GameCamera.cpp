#include "game/player/GameCamera.h"

#include "engine/data/Reflect.h"

#include "engine/scene/Singleton.h"

GameCamera* GameCamera::Instance() { return FindInstance(_Instance); }

FW_REFLECT_ENUM(CameraState) {
    type.Value("Start", CameraState::Start)
        .Value("Gameplay", CameraState::Gameplay)
        .Value("Boss", CameraState::Boss)
        .Value("Chest", CameraState::Chest)
        .Value("Boss3D", CameraState::Boss3D);
}

FW_REFLECT(GameCamera) {
    type.Field("Follow", &GameCamera::Follow)
        .Field("lerpPositionMultiplier", &GameCamera::lerpPositionMultiplier)
        .Field("lerpRotationMultiplier", &GameCamera::lerpRotationMultiplier)
        .Field("state", &GameCamera::state);
}
