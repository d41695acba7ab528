/*
 * Turns each named cue into one preset and sends it through Vibrate, where the player's vibration
 * setting is tested.
 */
#include "game/core/HapticManager.h"

#include "engine/data/Reflect.h"

#include "engine/haptics/Haptics.h"
#include "game/core/GameData.h"

namespace {
void Vibrate(HapticPreset preset) {
    GameData* data = GameData::Instance();
    // Read at each cue, so a changed setting counts from the next one on; without GameData there
    // is no vibration.
    if (!data || !data->userData.vibration) return;
    HapticRequest r;
    r.preset = preset;
    r.defaultToRegularVibrate = false;
    r.allowRumble = false;
    r.controllerId = -1;
    Haptics::Play(r);
}
}  // namespace

void HapticManager::HapticSuperLight() { Vibrate(HapticPreset::Selection); }
void HapticManager::HapticLight() { Vibrate(HapticPreset::LightImpact); }
void HapticManager::HapticMedium() { Vibrate(HapticPreset::MediumImpact); }
void HapticManager::HapticHeavy() { Vibrate(HapticPreset::HeavyImpact); }
void HapticManager::HapticLevelPassed() { Vibrate(HapticPreset::Success); }
void HapticManager::HapticGameOver() { Vibrate(HapticPreset::Failure); }

// Static cues only: nothing to author.
FW_REFLECT(HapticManager) {}
