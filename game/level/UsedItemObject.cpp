/*
 * Animates an icon with three coroutines that Spawn starts together, each driving its own part of
 * the item child: scale, rotation or position. Move lasts longest, so it also takes over the scale
 * for the final shrink and destroys the object at the end. Changing one duration can therefore
 * make the sequences overlap.
 */
#include "game/level/UsedItemObject.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/GameCamera.h"

void UsedItemObject::Spawn(const std::shared_ptr<Texture2D>& sprite) {
    // Zero scale from the start keeps the icon from showing at full size before Grow takes over.
    if (GameObject* item = _usedItem.Get()) item->transform()->SetLocalScale(Vector3::zero());
    if (SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->sprite = sprite;
    StartCoroutine(Grow());
    StartCoroutine(Turn());
    StartCoroutine(Move());
}

void UsedItemObject::LateUpdate() {
    // Copies the camera's direction to the root only; the child's turn is local and adds to it.
    if (GameCamera* camera = GameCamera::Instance()) transform()->SetForward(camera->transform()->forward());
}

Coroutine UsedItemObject::Grow() {
    for (float t = 0.0f; t <= kGrowTime; t += Time::deltaTime) {
        if (GameObject* item = _usedItem.Get())
            item->transform()->SetLocalScale(Vector3::one() * Mathf::Lerp(0.0f, objectScale, t / kGrowTime));
        co_await NextFrame();
    }
    // The last frame of the loop usually falls short of kGrowTime, so the exact end value is set
    // here.
    if (GameObject* item = _usedItem.Get()) item->transform()->SetLocalScale(Vector3::one() * objectScale);
}

Coroutine UsedItemObject::Turn() {
    for (float t = 0.0f; t <= kTurnTime; t += Time::deltaTime) {
        if (GameObject* item = _usedItem.Get())
            item->transform()->SetLocalEulerAngles(Vector3(0.0f, kTurnDegrees * Mathf::Clamp01(t / kTurnTime), 0.0f));
        co_await NextFrame();
    }
    // Zero is the same pose as the full 720 degrees, so there is no visible jump.
    if (GameObject* item = _usedItem.Get()) item->transform()->SetLocalEulerAngles(Vector3::zero());
}

Coroutine UsedItemObject::Move() {
    const Vector3 top = Vector3::up() * kRiseHeight;
    for (float t = 0.0f; t <= kRiseTime; t += Time::deltaTime) {
        if (GameObject* item = _usedItem.Get())
            item->transform()->SetLocalPosition(Vector3::Lerp(Vector3::zero(), top, t / kRiseTime));
        co_await NextFrame();
    }
    if (GameObject* item = _usedItem.Get()) item->transform()->SetLocalPosition(top);

    for (float t = 0.0f; t <= kHoverTime; t += Time::deltaTime) {
        // Both ends point straight up, so only the length changes, from 4 to 5.
        if (GameObject* item = _usedItem.Get())
            item->transform()->SetLocalPosition(Vector3::Slerp(top, top + Vector3::up() * kHoverHeight, t / kHoverTime));
        co_await NextFrame();
    }

    GameObject* item = _usedItem.Get();
    // Starts from where the hover really stopped, which may be just under 5.
    const Vector3 start = item ? item->transform()->localPosition() : top;
    for (float t = 0.0f; t <= kFlyTime; t += Time::deltaTime) {
        if (GameObject* it = _usedItem.Get()) {
            // Relies on Grow being done: flight begins after about 2 s, growth ends at 0.5 s.
            it->transform()->SetLocalScale(Vector3::one() * Mathf::Lerp(objectScale, 0.0f, t / kFlyTime));
            it->transform()->SetLocalPosition(Vector3::Lerp(start, Vector3::up() * kFlyHeight, t / kFlyTime));
        }
        co_await NextFrame();
    }
    Object::Destroy(gameObject());
}

FW_REFLECT(UsedItemObject) {
    type.Field("_spriteRenderer", &UsedItemObject::_spriteRenderer)
        .Field("_usedItem", &UsedItemObject::_usedItem)
        .Field("objectScale", &UsedItemObject::objectScale);
}
