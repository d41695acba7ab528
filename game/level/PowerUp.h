#pragma once
#include "engine/scene/Behaviour.h"

/// Marks an object as a power-up; it has no fields or behaviour.
class PowerUp : public Behaviour {};
