#include "game/ui/UI_LevelProgressBar.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteField.h"

namespace {
RectTransform* RectOf(Image* image) { return image ? image->rectTransform() : nullptr; }
}  // namespace

Vector2 UI_LevelProgressBar::FillPosition(Vector3 emptyOffset, float p) {
    const float q = Mathf::Clamp01(p);
    const Vector2 empty{emptyOffset.x, emptyOffset.y};
    return empty + (Vector2::zero() - empty) * q;
}

void UI_LevelProgressBar::Start() {
    if (RectTransform* rt = RectOf(_levelBarFill.Get())) rt->anchoredPosition = {_maxOffsetPosition.x, _maxOffsetPosition.y};
}

void UI_LevelProgressBar::SetLevelValue(float value) {
    if (RectTransform* rt = RectOf(_levelBarFill.Get())) rt->anchoredPosition = FillPosition(_maxOffsetPosition, value);
}

void UI_LevelProgressBar::UpdateLevelProgress(float value) {
    if (isActiveAndEnabled())
        StartCoroutine(UpdateBarWithDelay(_levelBarFill, value));
    else
        SetLevelValue(value);
}

void UI_LevelProgressBar::SetTargetImage(bool isBossLevel) {
    if (Image* icon = _levelTargetImage.Get()) icon->sprite = isBossLevel ? _bossTarget : _chestTarget;
}

Coroutine UI_LevelProgressBar::UpdateBarWithDelay(Ref<Image> barFill, float newValue) {
    RectTransform* rt = RectOf(barFill.Get());
    if (!rt) co_return;
    const Vector2 start = rt->anchoredPosition;
    const Vector2 end = FillPosition(_maxOffsetPosition, newValue);
    float elapsed = 0.0f;
    while (elapsed < _updateTime) {
        rt->anchoredPosition = start + (end - start) * Mathf::Clamp01(elapsed / _updateTime);
        elapsed += Time::deltaTime;
        co_await NextFrame();
        rt = RectOf(barFill.Get());
        if (!rt) co_return;
    }
    rt->anchoredPosition = end;
}

FW_REFLECT(UI_LevelProgressBar) {
    type.Field("_levelBarFill", &UI_LevelProgressBar::_levelBarFill)
        .Field("_updateTime", &UI_LevelProgressBar::_updateTime)
        .Field("_maxOffsetPosition", &UI_LevelProgressBar::_maxOffsetPosition)
        .Field("_levelTargetImage", &UI_LevelProgressBar::_levelTargetImage);
    SpriteField(type, "_chestTarget", &UI_LevelProgressBar::_chestTarget);
    SpriteField(type, "_bossTarget", &UI_LevelProgressBar::_bossTarget);
}
