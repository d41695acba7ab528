#pragma once
#include <vector>

#include "engine/rendering/ActiveList.h"
#include "engine/scene/Behaviour.h"

/// A soft round shadow on the ground under its object (one per figure,
/// cheaper and calmer than a shadow map on a phone). It shrinks and fades
/// as the object rises above the ground.
class BlobShadow : public Behaviour {
public:
    /// Radius on the ground in world units (times the object's x/z scale).
    float radius = 0.6f;
    /// Darkness at the centre, 0..1.
    float opacity = 0.45f;
    /// World height of the ground it falls on.
    float groundHeight = 0.0f;
    /// Height above the ground at which it has faded out completely.
    float fadeHeight = 6.0f;

    static const std::vector<BlobShadow*>& Active();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<BlobShadow>;
    ActiveSlot _activeSlot;
};
