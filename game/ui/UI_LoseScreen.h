#pragma once
#include "engine/scene/Behaviour.h"

/// Shown when a level is lost; its button replays it. Only the first tap of
/// each showing counts: more taps while the cover comes down would start the
/// transition over.
class UI_LoseScreen : public Behaviour {
public:
    void OnRestartLevel();

    void OnEnable() override;

private:
    bool _pressed = false;
};
