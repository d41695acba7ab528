/*
 * Multiplies together the clamped alphas of the enabled groups from this object up to the root,
 * and registers the group's fields for reflection.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

float CanvasGroup::EffectiveAlpha() const {
    float a = 1.0f;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        a *= std::clamp(g->alpha, 0.0f, 1.0f);
        // Tested after the multiplication, so the ignoring group still counts: 0.5 below a parent
        // of 0.5 gives 0.5, not 0.25.
        if (g->ignoreParentGroups) break;
    }
    return a;
}

FW_REFLECT(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
