#pragma once
#include "engine/scene/Behaviour.h"

/// Shown when a level is won; its button goes on to the next level. Only
/// the first tap of each showing counts: more taps while the cover comes
/// down would start the transition over.
class UI_WinScreen : public Behaviour {
public:
    void OnNextLevel();

    void OnEnable() override;

private:
    bool _pressed = false;
};
