#pragma once
#include "engine/scene/Behaviour.h"

/// Start screen: tap to play.
class UI_StartSceen : public Behaviour {
public:
    void OnStartLevel();
};
