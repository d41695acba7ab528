#pragma once
#include "engine/core/Event.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Image;
class Text;

/// The small world-space bar over a character (or the money chest): a health
/// bar, a level-progress bar and a "lvl." label. Each bar shows a fraction by
/// sliding its fill sideways inside a masked frame (SlidingFill); changes glide over
/// _updateTime. A full level bar tells the owner that a level was gained.
/// After all per-frame updates the bar turns to face the way the camera does.
class CharacterBar : public Behaviour {
public:
    /// Seconds of a gliding change (0: changes land at once).
    float _updateTime = 0.0f;
    /// The health bar's frame.
    Ref<GameObject> _healthBar;
    Ref<Image> _healthBarFill;
    /// The level bar's frame.
    Ref<GameObject> _levelBar;
    Ref<Text> _characterLevel;
    Ref<Image> _levelBarFill;
    Gradient gradient;
    /// Health fill position (UI units) of an empty bar.
    Vector3 _maxOffsetPosition{-200.0f, 0.0f, 0.0f};
    /// Level fill position (UI units) of an empty bar.
    Vector3 _maxLevelOffsetPosition{-200.0f, 0.0f, 0.0f};
    /// Raised when the level bar reaches full.
    Event<> OnLevelIncrease;
    /// Slides sideways (along the camera's right) as far as it takes to stay
    /// whole on screen, so a figure at the screen's edge keeps its bar in
    /// sight (the archer's); otherwise it stays at its authored place.
    bool keepOnScreen = false;
    /// Pixels kept free between a kept bar and the screen's edges.
    float screenMargin = 6.0f;

    void Start() override;
    void LateUpdate() override;

    /// Label "lvl." followed by the level; the level fill jumps to empty.
    void SetLevel(int characterLevel);
    /// Glides the health fill to value (at once while the bar is hidden).
    void UpdateHealth(float value);
    /// Glides the level fill to value; at or above 1 the fill then empties
    /// and OnLevelIncrease is raised.
    void UpdateLevel(float value);
    /// Health fill to value at once.
    void SetHealthValue(float value);
    /// Level fill to value at once; at or above 1 raises OnLevelIncrease,
    /// then empties the fill.
    void SetLevelValue(float value);
    /// Glides the health fill image's fill amount to value instead of moving it.
    void UpdateHealthBar(float value);

private:
    /// Where the bar stands under its figure (local), before any slide to stay on screen.
    Vector3 _restLocalPosition;
    void KeepOnScreen();
    Coroutine UpdateHealthBarWithDelay(Ref<Image> fill, float value);
    Coroutine UpdateLevelBarWithDelay(Ref<Image> fill, float value);
    Coroutine UpdateWithDelay(Ref<Image> fill, float value);
};
