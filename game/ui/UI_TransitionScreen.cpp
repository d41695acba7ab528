#include "game/ui/UI_TransitionScreen.h"

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"

void UI_TransitionScreen::EnableTransition(bool enable, float delay) {
    StopAllCoroutines();
    if (isActiveAndEnabled()) StartCoroutine(TransitionAnimation(enable, delay));
}

Coroutine UI_TransitionScreen::TransitionAnimation(bool enable, float delay) {
    float t = 0.0f;
    const float endAlpha = enable ? 0.0f : 1.0f;
    const float duration = enable ? durationOn : durationOff;
    _alpha = enable ? 1.0f : 0.0f;
    co_await WaitForSeconds(delay);
    while (t <= duration) {
        _alpha = 1.0f + (endAlpha - 1.0f) * (duration > 0.0f ? t / duration : 1.0f);
        t += Time::deltaTime;
        co_await NextFrame();
    }
    _alpha = endAlpha;
}

FW_REFLECT(UI_TransitionScreen) {
    type.Field("durationOn", &UI_TransitionScreen::durationOn).Field("durationOff", &UI_TransitionScreen::durationOff);
}
