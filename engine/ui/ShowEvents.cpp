/*
 * Enabling runs the entries in list order: those without a delay fire inside OnEnable, each other
 * one from its own coroutine.
 */
#include "engine/ui/ShowEvents.h"

#include "engine/data/Reflect.h"

void ShowEvents::OnEnable() {
    for (size_t i = 0; i < events.size(); ++i) {
        // A negative delay counts as none.
        if (events[i].delay > 0.0f)
            StartCoroutine(CallLater(i, events[i].delay));
        else
            events[i].calls.Invoke();
    }
}

// Takes an index, since a reference into events could dangle if the vector changed during the
// wait.
Coroutine ShowEvents::CallLater(size_t index, float delay) {
    co_await WaitForSeconds(delay);
    // The list may have shrunk meanwhile; a vanished entry is skipped.
    if (index < events.size()) events[index].calls.Invoke();
}

FW_REFLECT(ShowEvents::Entry) { type.Field("delay", &ShowEvents::Entry::delay).Field("calls", &ShowEvents::Entry::calls); }

FW_REFLECT(ShowEvents) { type.Field("events", &ShowEvents::events); }
