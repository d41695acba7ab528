#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/storage/FileSystem.h"

EM_JS(void, fw_web_sync_storage, (), {
    if (Module.fwStorage) Module.fwStorage.sync();
});

EM_JS(int, fw_web_storage_trusted, (), {
    return Module.fwStorage && Module.fwStorage.loaded && Module.fwStorage.trusted ? 1 : 0;
});

bool WebStorage::Trusted() { return fw_web_storage_trusted() != 0; }

void WebStorage::Sync() { fw_web_sync_storage(); }

void WebStorage::SyncAfterEveryReplace() {
    const std::string prefix = std::string(kDataDir) + "/";
    FileSystem::SetAfterReplaceHook([prefix](const std::string& path) {
        if (path.compare(0, prefix.size(), prefix) == 0) Sync();
    });
}

void WebStorage::Install() { SyncAfterEveryReplace(); }

/// The page's report of each sync (web-pre.js): 1 when the database took
/// it, 0 when it refused.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_storage_synced(int ok) { (void)ok; }
