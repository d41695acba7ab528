/*
 * Passes sync requests to the page's storage object, doing nothing when there is none, and can
 * hook them to file replaces under the data directory.
 */
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/storage/FileSystem.h"

EM_JS(void, fw_web_sync_storage, (), {
    if (Module.fwStorage) Module.fwStorage.sync();
});

void WebStorage::Sync() { fw_web_sync_storage(); }

void WebStorage::SyncAfterEveryReplace() {
    const std::string prefix = std::string(kDataDir) + "/";
    FileSystem::SetAfterReplaceHook([prefix](const std::string& path) {
        if (path.compare(0, prefix.size(), prefix) == 0) Sync();
    });
}
