/*
 * Passes a button's tap to the AudioManager looked up at that moment.
 */
#include "game/ui/UI_TapCue.h"

#include "engine/data/Reflect.h"
#include "game/core/AudioManager.h"

void UI_TapCue::Tap() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Tap();
}

FW_REFLECT(UI_TapCue) { type.Method("Tap", &UI_TapCue::Tap); }
