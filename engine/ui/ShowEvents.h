#pragma once
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/data/Binding.h"
#include "engine/scene/Behaviour.h"

/// Authored calls made each time its object is shown (becomes active):
/// a screen's sounds and flourishes. Each entry waits its delay in seconds
/// of game time, then calls its bindings; hiding the object cancels the
/// calls still waiting.
class ShowEvents : public Behaviour {
public:
    struct Entry {
        /// Seconds after showing (0: at once, while the object is shown).
        float delay = 0.0f;
        BindingList calls;
    };
    std::vector<Entry> events;

    void OnEnable() override;

private:
    Coroutine CallLater(size_t index, float delay);
};
