#pragma once
#include "engine/scene/Behaviour.h"

/// Marks a chest object; it has no fields or behaviour.
class Chest : public Behaviour {};
