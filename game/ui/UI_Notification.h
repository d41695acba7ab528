#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Image;
class RectTransform;
class Text;
class Texture2D;

/// A power-up card: slides in from the left edge, rests, slides out to the
/// right and destroys itself. Positions are anchored positions in canvas units.
class UI_Notification : public Behaviour {
public:
    /// Pixels of horizontal overshoot a curve value of 1 adds.
    static constexpr float kCurveOffset = 500.0f;
    /// Seconds of the slide in and of the slide out (times animationTimeMultiplier).
    static constexpr float kAppearTime = 0.25f;
    static constexpr float kRemoveTime = 0.25f;
    /// Height of the line the cards rest on.
    static constexpr float kRestY = -650.0f;

    Ref<Text> header;
    Ref<Text> description;
    /// Shows the icon of the kind taken, in the badge's place (hidden until set).
    Ref<Image> kindIcon;
    /// The card's own badge, shown when no kind icon is given.
    Ref<GameObject> defaultBadge;
    /// Seconds the card rests in place.
    float lifeTime = 2.0f;
    /// Scales all three phase durations.
    float animationTimeMultiplier = 1.0f;
    /// Horizontal offset shape of the slide-in, on 0..1.
    AnimationCurve _onAddPositionCurve;
    /// Horizontal offset shape of the slide-out, on 0..1.
    AnimationCurve _onRemovePositionCurve;
    AnimationCurve _scaleCurve;
    /// Raised when the card is disabled or destroyed.
    Event<UI_Notification*> OnRemoved;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The kind's icon in the badge, or the card's own badge for null.
    void SetIcon(const std::shared_ptr<Texture2D>& icon);

    /// Places the card off-screen left and starts its animation.
    void Spawn();

    Vector3 startPosition() const { return _startPosition; }
    Vector3 targetPosition() const { return _targetPosition; }
    Vector3 endPosition() const { return _endPosition; }

private:
    Coroutine Animation();
    void SetPosition(Vector3 p);

    Ref<RectTransform> _rectTransform;
    Vector3 _startPosition;
    Vector3 _targetPosition;
    Vector3 _endPosition;
};
