#pragma once
#include "engine/scene/Behaviour.h"

/// Marks the object that holds a level's traps; it has no fields or behaviour.
class TrapController : public Behaviour {};
