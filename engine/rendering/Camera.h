#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/ActiveList.h"
#include "engine/scene/Behaviour.h"

/// A perspective view of the scene from its object's placement: looks along
/// the object's forward (+z), y up, x right (left-handed, like the world).
class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Fill colour behind everything.
    Color backgroundColor{0.55f, 0.78f, 0.96f, 1.0f};
    /// Cameras with a lower depth are preferred as the main camera.
    float depth = 0.0f;

    /// The enabled camera with the lowest depth (the earliest enabled among
    /// equals), or null.
    static Camera* main();

    /// Width over height of the screen it draws into.
    float aspect() const;
    /// Camera space (x right, y up, z forward) to GL clip space; depth -1
    /// at the near plane, +1 at the far plane.
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    /// World to camera space (inverse of the placement, scale ignored).
    Matrix4x4 worldToCameraMatrix() const;

    /// World point to screen pixels (origin bottom-left); z is the distance
    /// in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels plus a distance z in front of the camera to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World-space direction of the ray through a screen pixel.
    Vector3 ScreenPointToDirection(Vector2 screen) const;

    /// Puts the audio listener at the scene's AudioListener, or at the main
    /// camera when there is none (the shells call it once per frame, after
    /// the scene step).
    static void SyncAudioListener();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<Camera>;
    ActiveSlot _activeSlot;
    uint64_t _enableOrder = 0;
};
