#pragma once
#include "engine/data/Binding.h"
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"

class Collider;

/// A trigger volume across the path near its end: when the player's figure
/// first enters it, it invokes its bound calls once (the level's OnBoss or
/// OnFinish). Its object needs a trigger collider; the figure needs a
/// collider (a body on either side lets the physics report the overlap).
class FinishLine : public Behaviour {
    FW_REFLECTED;

public:
    /// Called once, in order, when the player's figure enters.
    BindingList onPlayerEnter;

    /// Whether the calls were made.
    bool fired() const { return _fired; }

    void OnTriggerEnter(Collider& other) override;

private:
    bool _fired = false;
};
