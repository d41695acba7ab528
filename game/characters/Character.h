#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// Base of the archer and the enemies: the target and the dead and boss
/// flags.
class Character : public Behaviour {
public:
    /// The character this one attacks (none: no target).
    Ref<Character> Target;
    bool isDead = false;
    bool isBoss = false;
};
