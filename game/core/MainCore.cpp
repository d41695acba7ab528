/*
 * Asks for 60 frames per second as soon as the component awakes.
 */
#include "game/core/MainCore.h"

#include "engine/data/Reflect.h"

#include "engine/core/Time.h"

void MainCore::Awake() {
    Application::targetFrameRate = 60;
    QualitySettings::vSyncCount = -1;
}

FW_REFLECT(MainCore) {}
