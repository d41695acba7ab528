/*
 * Runs one card from entry to removal. Spawn works out three positions from the card's width and
 * starts a coroutine that slides in, waits and slides out, then destroys the object. Awake must
 * have run before Spawn, because it finds the RectTransform that supplies the width and receives
 * every position.
 */
#include "game/ui/UI_Notification.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {
/// Fraction t / duration, 1 for a phase of no length.
float Fraction(float t, float duration) { return duration > 0.0f ? t / duration : 1.0f; }
}  // namespace

void UI_Notification::Awake() { _rectTransform = GetComponent<RectTransform>(); }

void UI_Notification::OnDisable() { OnRemoved.Invoke(this); }

// Raised here as well as in OnDisable, so listeners must cope with hearing about the same card
// twice.
void UI_Notification::OnDestroy() { OnRemoved.Invoke(this); }

void UI_Notification::SetIcon(const std::shared_ptr<Texture2D>& icon) {
    Image* image = kindIcon.Get();
    // Without both a texture and an image to show it, the default badge stays on.
    const bool own = icon && image;
    if (image) {
        image->sprite = own ? Sprite::Create(icon->name, icon) : nullptr;
        image->gameObject()->SetActive(own);
    }
    if (GameObject* badge = defaultBadge.Get()) badge->SetActive(!own);
}

void UI_Notification::Spawn() {
    RectTransform* rt = _rectTransform.Get();
    // The card travels one width on each side of its resting place: at width 1080, from -1080 to 0
    // to 1080.
    const float w = rt ? rt->width() : 0.0f;
    _startPosition = Vector3(-w, kRestY, 0.0f);
    _targetPosition = Vector3(0.0f, kRestY, 0.0f);
    _endPosition = Vector3(w, kRestY, 0.0f);
    SetPosition(_startPosition);
    StartCoroutine(Animation());
}

void UI_Notification::SetPosition(Vector3 p) {
    if (RectTransform* rt = _rectTransform.Get()) rt->anchoredPosition = {p.x, p.y};
}

Coroutine UI_Notification::Animation() {
    const float m = animationTimeMultiplier;
    const float baseX = _targetPosition.x;

    const float appear = kAppearTime * m;
    float t = 0.0f;
    while (t <= appear) {
        const float f = Fraction(t, appear);
        // The curve bends the point being steered to, not the card directly. With a start of
        // -1080, f = 0.5 and a curve value of 0.1, the point is 50 and the card stands at -1080 +
        // 1130 * 0.5 = -515.
        const float nextX = baseX + _onAddPositionCurve.Evaluate(f) * kCurveOffset;
        const Vector3 next(nextX, _targetPosition.y, _targetPosition.z);
        SetPosition(_startPosition + (next - _startPosition) * Mathf::Clamp01(f));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    // The last frame seldom lands on exactly 1, so the card is set in place here.
    SetPosition(_targetPosition);

    t = 0.0f;
    while (t <= lifeTime * m) {
        t += Time::deltaTime;
        co_await NextFrame();
    }

    const float remove = kRemoveTime * m;
    t = 0.0f;
    while (t <= remove) {
        const float f = Fraction(t, remove);
        const float c = baseX + _onRemovePositionCurve.Evaluate(f) * kCurveOffset;
        // targetPosition() therefore moves during the slide-out. The offset does not build up,
        // because baseX was copied before the first phase.
        _targetPosition.x = c;
        const Vector3 from(c, _targetPosition.y, _targetPosition.z);
        SetPosition(from + (_endPosition - from) * Mathf::Clamp01(f));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    Object::Destroy(gameObject());
}

FW_REFLECT(UI_Notification) {
    type.Field("header", &UI_Notification::header)
        .Field("description", &UI_Notification::description)
        .Field("kindIcon", &UI_Notification::kindIcon)
        .Field("defaultBadge", &UI_Notification::defaultBadge)
        .Field("lifeTime", &UI_Notification::lifeTime)
        .Field("animationTimeMultiplier", &UI_Notification::animationTimeMultiplier)
        .Field("_onAddPositionCurve", &UI_Notification::_onAddPositionCurve)
        .Field("_onRemovePositionCurve", &UI_Notification::_onRemovePositionCurve)
        .Field("_scaleCurve", &UI_Notification::_scaleCurve);
}
