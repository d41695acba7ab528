/*
 * Turns an object's placement and lens fields into view and projection matrices, and uses them to
 * map points between world and screen. Enabled cameras sit in their scene's RenderLists, from
 * which main() picks one by depth, then by enable order. The screen mappings read the current
 * Screen size on each call, so results change when it does. SyncAudioListener hands the pose of a
 * listener or of the main camera to Audio.
 */
#include "engine/rendering/Camera.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/RenderLists.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

void Camera::OnEnable() {
    RenderLists& lists = RenderLists::Of(*gameObject()->scene());
    // Leave fills a gap with the last camera, so list position can't tell who was enabled first;
    // this number can. Enabling again gives a higher one.
    _enableOrder = ++lists.cameraEnables;
    lists.cameras.Add(this);
}

void Camera::OnDisable() { ActiveList<Camera>::Leave(this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderLists::Current().cameras.items()) {
        if (!best || c->depth < best->depth || (c->depth == best->depth && c->_enableOrder < best->_enableOrder))
            best = c;
    }
    return best;
}

float Camera::aspect() const { return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 1.0f; }

Matrix4x4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

Matrix4x4 Camera::ProjectionMatrix(float aspectRatio) const {
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    // Both depth terms divide by f - n, so far is kept beyond near. With w = z, z = n gives (n -
    // f) / (f - n) = -1 and z = f gives +1.
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f);
    float t = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float a = aspectRatio > 1e-6f ? aspectRatio : 1.0f;
    Matrix4x4 p;
    for (float& v : p.m) v = 0.0f;
    p.at(0, 0) = t / a;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2.0f * f * n / (f - n);
    p.at(3, 2) = 1.0f;  // w = camera-space z (forward)
    return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint(world);
    Matrix4x4 p = projectionMatrix();
    float w = v.z;
    // Only the divisor is nudged off zero; the returned z stays exact. Behind the camera w is
    // negative, which mirrors x and y, so they are meaningful only while z is positive.
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    float nx = p.at(0, 0) * v.x / w, ny = p.at(1, 1) * v.y / w;
    return {(nx * 0.5f + 0.5f) * Screen::width, (ny * 0.5f + 0.5f) * Screen::height, v.z};
}

Vector3 Camera::ScreenPointToDirection(Vector2 screen) const {
    Matrix4x4 p = projectionMatrix();
    float nx = Screen::width > 0 ? screen.x / Screen::width * 2.0f - 1.0f : 0.0f;
    float ny = Screen::height > 0 ? screen.y / Screen::height * 2.0f - 1.0f : 0.0f;
    Vector3 local(nx / p.at(0, 0), ny / p.at(1, 1), 1.0f);
    return transform()->TransformDirection(local).normalized();
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Matrix4x4 p = projectionMatrix();
    float nx = Screen::width > 0 ? screen.x / Screen::width * 2.0f - 1.0f : 0.0f;
    float ny = Screen::height > 0 ? screen.y / Screen::height * 2.0f - 1.0f : 0.0f;
    // screen.z is depth along forward, not length along the ray, so x and y grow with it and the
    // result isn't normalized.
    Vector3 local(nx / p.at(0, 0) * screen.z, ny / p.at(1, 1) * screen.z, screen.z);
    return transform()->position() + transform()->TransformDirection(local);
}

void Camera::SyncAudioListener() {
    // the scene's AudioListener (found once and kept while it lives), else the main camera
    static Ref<AudioListener> listener;
    if (!listener || !listener->isActiveAndEnabled()) {
        Scene* scene = Scene::Current();
        listener = scene ? scene->FindObjectOfType<AudioListener>() : nullptr;
    }
    Transform* t = nullptr;
    // Checked again because the search may have found nothing. With no camera either, SetListener
    // isn't called.
    if (listener && listener->isActiveAndEnabled()) t = listener->transform();
    else if (Camera* c = main()) t = c->transform();
    if (t) Audio::SetListener(t->position(), t->forward(), t->up());
}

FW_REFLECT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}
