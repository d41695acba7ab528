/*
 * Turns a fraction into an anchored position for a bar's fill, and moves the fill there at once or
 * over several frames.
 */
#include "game/ui/SlidingFill.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
RectTransform* RectOf(Image* image) { return image ? image->rectTransform() : nullptr; }
}  // namespace

Vector2 SlidingFill::Position(Vector3 emptyOffset, float f) {
    const Vector2 empty{emptyOffset.x, emptyOffset.y};
    // With an empty x of -200, f 0.25 gives -200 + 200 * 0.25 = -150.
    return empty + (Vector2::zero() - empty) * Mathf::Clamp01(f);
}

void SlidingFill::Place(Image* fill, Vector3 emptyOffset, float f) {
    if (RectTransform* rt = RectOf(fill)) rt->anchoredPosition = Position(emptyOffset, f);
}

Coroutine SlidingFill::Glide(Ref<Image> fill, Vector3 emptyOffset, float f, float seconds) {
    RectTransform* rt = RectOf(fill.Get());
    if (!rt) co_return;
    const Vector2 from = rt->anchoredPosition;
    const Vector2 to = Position(emptyOffset, f);
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        rt->anchoredPosition = from + (to - from) * Mathf::Clamp01(elapsed / seconds);
        elapsed += Time::deltaTime;
        co_await NextFrame();
        rt = RectOf(fill.Get());
        if (!rt) co_return;
    }
    // Lands exactly on the target, since each step in the loop falls short of it; with seconds 0
    // this is the only move.
    rt->anchoredPosition = to;
}
