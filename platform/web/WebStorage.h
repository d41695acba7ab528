#pragma once

/// The game's stored files in the browser: the page mounts kDataDir on the
/// browser's database (IndexedDB, through Emscripten's IDBFS) and copies its
/// content in before the game boots (web-pre.js); writes land in memory and
/// reach the database by Sync.
struct WebStorage {
    /// The persistent data directory on the page.
    static constexpr const char* kDataDir = "/data";

    /// Copies the data directory into the database now. A sync asked for
    /// while one runs starts once that one has ended, so the last write
    /// always reaches the database.
    static void Sync();
    /// Makes every atomic file replace (FileSystem::ReplaceAllText) sync:
    /// a save is in the database moments after it is made.
    static void SyncAfterEveryReplace();
};
