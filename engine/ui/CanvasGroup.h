#pragma once
#include "engine/scene/Behaviour.h"

/// Fades and gates a whole subtree of UI: alpha multiplies down the tree
/// (nested groups multiply), interactable off disables the selectables
/// below, blocksRaycasts off lets taps pass through the graphics below.
class CanvasGroup : public Behaviour {
public:
    /// 0 transparent .. 1 opaque (kept in range when drawn).
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the groups above from applying to this subtree.
    bool ignoreParentGroups = false;

    /// The product of alpha of this group and the groups above it that apply.
    float EffectiveAlpha() const;
};
