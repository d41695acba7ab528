#pragma once
#include <memory>

#include "engine/coroutine/Coroutine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;

/// The level progress bar of the game screen: its fill slides in from the
/// left as the player advances (moved, not scaled), and the icon at its end
/// shows whether a boss or a chest waits there.
/// The fill is a SlidingFill.
class UI_LevelProgressBar : public Behaviour {
public:
    /// The fill; its anchored position slides from the empty offset to (0, 0).
    Ref<Image> _levelBarFill;
    /// Seconds of one glide of the fill.
    float _updateTime = 0.1f;
    /// The fill's anchored position when the bar is empty (x and y used).
    Vector3 _maxOffsetPosition{-590.0f, 0.0f, 0.0f};
    /// The icon at the end of the bar.
    Ref<Image> _levelTargetImage;
    std::shared_ptr<Sprite> _chestTarget;
    std::shared_ptr<Sprite> _bossTarget;

    void Start() override;
    /// Places the fill for value at once.
    void SetLevelValue(float value);
    /// Glides the fill to value over _updateTime, or places it at once while
    /// the bar is hidden. Glides overlap: a new one does not stop the others.
    void UpdateLevelProgress(float value);
    /// The end icon: the boss sprite for a boss level, the chest otherwise.
    void SetTargetImage(bool isBossLevel);

private:
    Coroutine UpdateBarWithDelay(Ref<Image> barFill, float newValue);
};
