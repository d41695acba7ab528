/*
 * Routes analytics to files under the persistent data path and haptics to a logging backend.
 */
#include "app/PlatformServices.h"

#include <memory>

#include "engine/analytics/Analytics.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/PersistentData.h"

void InstallDesktopServices() {
    Analytics::UseFileSinks(PersistentData::path());
    Haptics::SetBackend(std::make_unique<LogHapticBackend>());
}
