#pragma once
#include "engine/scene/Behaviour.h"

/// Short vibration cues; each does nothing while the player has vibration
/// switched off in the stored progress.
class HapticManager : public Behaviour {
public:
    static void HapticSuperLight();
    static void HapticLight();
    static void HapticMedium();
    static void HapticHeavy();
    static void HapticLevelPassed();
    static void HapticGameOver();
};
