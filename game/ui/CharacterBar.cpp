/*
 * Keeps a figure's health and level bars up to date and readable. UpdateHealth and UpdateLevel
 * start a coroutine that glides a fill to its new fraction, or place the fill at once when the
 * component is not active and enabled. Both go through SlidingFill with the bar's own empty
 * offset, while UpdateHealthBar drives the image's fill amount instead. A level value of 1 or more
 * raises OnLevelIncrease and leaves that fill empty. LateUpdate settles visibility, facing and the
 * slide back on screen, in that order; the slide starts from the rest position recorded in Start.
 */
#include "game/ui/CharacterBar.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/GameCamera.h"
#include "game/ui/GameUI.h"
#include "game/ui/SlidingFill.h"

void CharacterBar::Start() {
    _restLocalPosition = transform()->localPosition();
    // Health begins full and the level empty: with the default offsets the health fill sits at x 0
    // and the level fill at x -200.
    SlidingFill::Place(_healthBarFill.Get(), _maxOffsetPosition, 1.0f);
    SlidingFill::Place(_levelBarFill.Get(), _maxLevelOffsetPosition, 0.0f);
}

void CharacterBar::LateUpdate() {
    // The bars step back while the round's result shows: the win and lose
    // screens' texts stand over the archer.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Without a GameUI the canvas stays on. Just the canvas is switched, so this component and
        // its running glides carry on behind the result screen.
        const GameUI* ui = GameUI::Instance();
        canvas->SetEnabled(!(ui && ui->resultShown()));
    }
    GameCamera* cam = GameCamera::Instance();
    // Takes the camera's direction instead of aiming at the camera, so bars at the screen's edge
    // are not turned inward. It comes before KeepOnScreen, which measures the width along the
    // camera's right.
    if (cam) transform()->SetForward(cam->transform()->forward());
    if (keepOnScreen) KeepOnScreen();
}

void CharacterBar::KeepOnScreen() {
    // Undoes the last frame's slide first. Otherwise the shifts would add up, and the early
    // returns below would leave the bar displaced.
    transform()->SetLocalPosition(_restLocalPosition);
    const Camera* camera = Camera::main();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!camera || !rect) return;
    const Vector3 right = camera->transform()->right();
    const float half = 0.5f * rect->sizeDelta.x * transform()->lossyScale().x;  // world units
    const Vector3 p = transform()->position();
    const Vector3 left = camera->WorldToScreenPoint(p - right * half);
    const Vector3 rightEdge = camera->WorldToScreenPoint(p + right * half);
    // An edge at or behind the camera plane has no usable screen position, and a zero width would
    // divide by zero in the next step.
    if (left.z <= 0.0f || rightEdge.z <= 0.0f || half <= 0.0f) return;
    // Edges at 40 and 140 pixels with a half width of 0.5 units give 100 pixels per unit.
    const float pixelsPerUnit = (rightEdge.x - left.x) / (2.0f * half);
    if (pixelsPerUnit <= 0.0f) return;
    float shift = 0.0f;  // pixels to the right
    // With a margin of 6, a left edge at -14 gives a shift of 20 pixels, or 0.2 units at 100
    // pixels per unit. The left edge is tested first, so a bar wider than the free space lines up
    // on the left.
    if (left.x < screenMargin) shift = screenMargin - left.x;
    else if (rightEdge.x > static_cast<float>(Screen::width) - screenMargin)
        shift = static_cast<float>(Screen::width) - screenMargin - rightEdge.x;
    if (shift != 0.0f) transform()->SetPosition(p + right * (shift / pixelsPerUnit));
}

void CharacterBar::SetLevel(int characterLevel) {
    if (Text* label = _characterLevel.Get()) label->text = "lvl." + std::to_string(characterLevel);
    SlidingFill::Place(_levelBarFill.Get(), _maxLevelOffsetPosition, 0.0f);
}

void CharacterBar::UpdateHealth(float value) {
    if (isActiveAndEnabled())
        StartCoroutine(UpdateHealthBarWithDelay(_healthBarFill, value));
    else
        SetHealthValue(value);
}

void CharacterBar::UpdateLevel(float value) {
    // The two paths differ in timing: a full bar raises OnLevelIncrease after the glide when
    // active, but inside this very call when not.
    if (isActiveAndEnabled())
        StartCoroutine(UpdateLevelBarWithDelay(_levelBarFill, value));
    else
        SetLevelValue(value);
}

void CharacterBar::SetHealthValue(float value) { SlidingFill::Place(_healthBarFill.Get(), _maxOffsetPosition, value); }

void CharacterBar::SetLevelValue(float value) {
    SlidingFill::Place(_levelBarFill.Get(), _maxLevelOffsetPosition, value);
    // Progress beyond 1 is not carried over: 1.3 ends at empty just as 1.0 does.
    if (value >= 1.0f) {
        OnLevelIncrease.Invoke();
        SlidingFill::Place(_levelBarFill.Get(), _maxLevelOffsetPosition, 0.0f);
    }
}

void CharacterBar::UpdateHealthBar(float value) {
    if (isActiveAndEnabled()) {
        StartCoroutine(UpdateWithDelay(_healthBarFill, value));
    } else if (Image* fill = _healthBarFill.Get()) {
        fill->SetFillAmount(value);
    }
}

Coroutine CharacterBar::UpdateHealthBarWithDelay(Ref<Image> fill, float value) {
    co_await SlidingFill::Glide(fill, _maxOffsetPosition, value, _updateTime);
}

Coroutine CharacterBar::UpdateLevelBarWithDelay(Ref<Image> fill, float value) {
    co_await SlidingFill::Glide(fill, _maxLevelOffsetPosition, value, _updateTime);
    // Tested after the glide, so the bar is seen reaching full before it empties.
    if (value >= 1.0f) {
        SlidingFill::Place(fill.Get(), _maxLevelOffsetPosition, 0.0f);
        OnLevelIncrease.Invoke();
    }
}

Coroutine CharacterBar::UpdateWithDelay(Ref<Image> fill, float value) {
    Image* image = fill.Get();
    if (!image) co_return;
    const float from = image->fillAmount;
    float elapsed = 0.0f;
    // With _updateTime 0 the loop is skipped, so the division is not reached. Going from 1 to 0.5
    // over 0.5 seconds, the amount is 0.75 after 0.25 seconds.
    while (elapsed < _updateTime) {
        image->SetFillAmount(Mathf::Lerp(from, value, elapsed / _updateTime));
        elapsed += Time::deltaTime;
        co_await NextFrame();
        // The image may have gone while the coroutine waited, so the reference is resolved anew
        // after each frame.
        image = fill.Get();
        if (!image) co_return;
    }
    // The last step in the loop falls short of value; this lands on it exactly.
    image->SetFillAmount(value);
}

FW_REFLECT(CharacterBar) {
    type.Field("_updateTime", &CharacterBar::_updateTime)
        .Field("_healthBar", &CharacterBar::_healthBar)
        .Field("_healthBarFill", &CharacterBar::_healthBarFill)
        .Field("_levelBar", &CharacterBar::_levelBar)
        .Field("_characterLevel", &CharacterBar::_characterLevel)
        .Field("_levelBarFill", &CharacterBar::_levelBarFill)
        .Field("gradient", &CharacterBar::gradient)
        .Field("_maxOffsetPosition", &CharacterBar::_maxOffsetPosition)
        .Field("_maxLevelOffsetPosition", &CharacterBar::_maxLevelOffsetPosition)
        .Method("SetLevel", &CharacterBar::SetLevel)
        .Method("UpdateHealth", &CharacterBar::UpdateHealth)
        .Method("UpdateLevel", &CharacterBar::UpdateLevel)
        .Field("keepOnScreen", &CharacterBar::keepOnScreen)
        .Field("screenMargin", &CharacterBar::screenMargin);
}
