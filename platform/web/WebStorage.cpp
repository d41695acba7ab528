#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"

EM_JS(void, fw_web_sync_storage, (), {
    if (Module.fwStorage) Module.fwStorage.sync();
});

EM_JS(int, fw_web_storage_trusted, (), {
    return Module.fwStorage && Module.fwStorage.loaded && Module.fwStorage.trusted ? 1 : 0;
});

// The database's last error in words (malloc'ed; the caller frees it).
EM_JS(char*, fw_web_storage_error, (), {
    var text = (Module.fwStorage && Module.fwStorage.lastError) || 'no reason given';
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});

namespace {

std::string StorageError() {
    char* text = fw_web_storage_error();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

bool g_writesLost = false;
std::function<void()> g_onWritesLost;

}  // namespace

bool WebStorage::Trusted() { return fw_web_storage_trusted() != 0; }

void WebStorage::Sync() { fw_web_sync_storage(); }

void WebStorage::SyncAfterEveryReplace() {
    const std::string prefix = std::string(kDataDir) + "/";
    FileSystem::SetAfterReplaceHook([prefix](const std::string& path) {
        if (path.compare(0, prefix.size(), prefix) == 0) Sync();
    });
}

void WebStorage::Install(std::function<void()> onWritesLost) {
    g_onWritesLost = std::move(onWritesLost);
    if (!Trusted()) {
        // the progress store says so in its one line, and plays in memory
        PersistentData::Distrust("the browser's database could not be read: " + StorageError());
        return;
    }
    SyncAfterEveryReplace();
}

/// The page's report of each sync (web-pre.js): 1 when the database took
/// it, 0 when it refused (a full quota). While refused, every save under the
/// data directory fails as on a full disk; the first sync taken again ends
/// that (it carried every file written meanwhile).
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_storage_synced(int ok) {
    if (ok) {
        if (g_writesLost) PersistentData::SetWritesLost("");
        g_writesLost = false;
        return;
    }
    const bool first = !g_writesLost;
    g_writesLost = true;
    PersistentData::SetWritesLost("the browser's database refused the save: " + StorageError());
    // the save that started this sync was told it succeeded: the game hears
    // of the refusal now (once; its own save starts one more sync, whose
    // refusal is not told again)
    if (first && g_onWritesLost) g_onWritesLost();
}
