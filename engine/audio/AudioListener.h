#pragma once
#include "engine/scene/Behaviour.h"

/// Marks the object that hears the scene (usually the camera). One per scene.
class AudioListener : public Behaviour {};
