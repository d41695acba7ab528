/*
 * Fades the overlay's CanvasGroup in a coroutine. EnableTransition replaces any running fade with
 * a new one, and the group is reached through SetAlpha and alpha(), which both tolerate its
 * absence.
 */
#include "game/ui/UI_TransitionScreen.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"

void UI_TransitionScreen::EnableTransition(bool enable, float delay) {
    StopAllCoroutines();
    if (isActiveAndEnabled()) {
        StartCoroutine(TransitionAnimation(enable, delay));
    } else {
        // hidden: nothing can animate, so the overlay takes its end state now
        SetAlpha(enable ? 0.0f : 1.0f);
    }
}

float UI_TransitionScreen::alpha() const {
    const CanvasGroup* group = _transitionCanvasGroup.Get();
    return group ? group->alpha : 0.0f;
}

void UI_TransitionScreen::SetAlpha(float value) {
    if (CanvasGroup* group = _transitionCanvasGroup.Get()) group->alpha = value;
}

Coroutine UI_TransitionScreen::TransitionAnimation(bool enable, float delay) {
    float t = 0.0f;
    const float endAlpha = enable ? 0.0f : 1.0f;
    const float duration = enable ? durationOn : durationOff;
    // Set before the wait, so the overlay holds its start state through the delay.
    SetAlpha(enable ? 1.0f : 0.0f);
    co_await WaitForSeconds(delay);
    while (t <= duration) {
        // In a reveal of 2 s, t = 0.5 gives 1 + (0 - 1) * 0.25 = 0.75. In a cover endAlpha is 1,
        // so the result is 1 from the first pass and the loop merely holds it for durationOff.
        SetAlpha(1.0f + (endAlpha - 1.0f) * (duration > 0.0f ? t / duration : 1.0f));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    SetAlpha(endAlpha);
}

FW_REFLECT(UI_TransitionScreen) {
    type.Field("_transitionCanvasGroup", &UI_TransitionScreen::_transitionCanvasGroup)
        .Field("durationOn", &UI_TransitionScreen::durationOn)
        .Field("durationOff", &UI_TransitionScreen::durationOff);
}
