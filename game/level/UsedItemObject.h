#pragma once
#include <memory>

#include "engine/coroutine/Coroutine.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class SpriteRenderer;
class Texture2D;

/// The icon that pops out of a figure when it passes a power-up gate: it
/// grows in 0.5 s, turns twice about the vertical in 1 s, rises 4 in 0.5 s,
/// hovers 1 higher over 1.5 s, then shoots up towards 15 while shrinking
/// away in 0.2 s and removes itself (about 2.2 s in all). The root stays at
/// the figure's feet and faces the camera; the item child moves.
class UsedItemObject : public Behaviour {
    FW_REFLECTED;

public:
    static constexpr float kGrowTime = 0.5f;
    static constexpr float kTurnTime = 1.0f;
    /// Degrees of the turns about the vertical.
    static constexpr float kTurnDegrees = 720.0f;
    static constexpr float kRiseTime = 0.5f;
    static constexpr float kRiseHeight = 4.0f;
    static constexpr float kHoverTime = 1.5f;
    static constexpr float kHoverHeight = 1.0f;
    static constexpr float kFlyTime = 0.2f;
    static constexpr float kFlyHeight = 15.0f;

    Ref<SpriteRenderer> _spriteRenderer;
    /// The child that moves, turns and scales.
    Ref<GameObject> _usedItem;
    /// The icon's full scale.
    float objectScale = 1.0f;

    /// Shows sprite and starts the grow, turn and move sequences together.
    void Spawn(const std::shared_ptr<Texture2D>& sprite);

    /// Faces the camera, after every per-frame update.
    void LateUpdate() override;

private:
    Coroutine Grow();
    Coroutine Turn();
    Coroutine Move();
};
