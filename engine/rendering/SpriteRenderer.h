#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/ActiveList.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/Behaviour.h"

/// A textured quad in the world (icons over characters, pickups). A
/// billboard turns to face the camera; otherwise it lies in its object's
/// x/y plane.
class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Texture2D> sprite;
    Color color = Color::white();
    /// World size before the object's scale.
    Vector2 size{1.0f, 1.0f};
    bool billboard = true;
    /// Blend additively (glows) instead of by alpha.
    bool additive = false;

    static const std::vector<SpriteRenderer*>& Active();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<SpriteRenderer>;
    ActiveSlot _activeSlot;
};
