#pragma once
#include "engine/scene/Behaviour.h"

/// Sets the frame rate when the scene is created.
class MainCore : public Behaviour {
public:
    void Awake() override;
};
