/*
 * Drives the bar's fill through SlidingFill, which either places it at once or glides it over
 * _updateTime, and picks the icon at the bar's end. Both ways share _maxOffsetPosition as the
 * empty position.
 */
#include "game/ui/UI_LevelProgressBar.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "game/ui/SlidingFill.h"

// Empties the bar, so a value placed before Start runs is replaced by 0.
void UI_LevelProgressBar::Start() { SlidingFill::Place(_levelBarFill.Get(), _maxOffsetPosition, 0.0f); }

void UI_LevelProgressBar::SetLevelValue(float value) { SlidingFill::Place(_levelBarFill.Get(), _maxOffsetPosition, value); }

// The glide runs as a coroutine of this component, so it is started only while the component is
// active and enabled.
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
    co_await SlidingFill::Glide(barFill, _maxOffsetPosition, newValue, _updateTime);
}

FW_REFLECT(UI_LevelProgressBar) {
    type.Field("_levelBarFill", &UI_LevelProgressBar::_levelBarFill)
        .Field("_updateTime", &UI_LevelProgressBar::_updateTime)
        .Field("_maxOffsetPosition", &UI_LevelProgressBar::_maxOffsetPosition)
        .Field("_levelTargetImage", &UI_LevelProgressBar::_levelTargetImage);
    SpriteField(type, "_chestTarget", &UI_LevelProgressBar::_chestTarget);
    SpriteField(type, "_bossTarget", &UI_LevelProgressBar::_bossTarget);
}
