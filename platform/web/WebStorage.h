#pragma once
#include <functional>

/// The game's stored files in the browser: the page mounts kDataDir on the
/// browser's database (IndexedDB, through Emscripten's IDBFS) and copies its
/// content in before the game boots (web-pre.js); writes land in memory and
/// reach the database by Sync.
struct WebStorage {
    /// The persistent data directory on the page.
    static constexpr const char* kDataDir = "/data";

    /// Whether the stored files came in whole. False when the database could
    /// not be read or its load stopped at a broken entry: the data directory
    /// then does not hold the stored progress, and no sync ever runs (one
    /// would copy it over the stored progress and delete what is missing).
    static bool Trusted();
    /// Copies the data directory into the database now. A sync asked for
    /// while one runs starts once that one has ended, so the last write
    /// always reaches the database. Does nothing when the store is not
    /// trusted.
    static void Sync();
    /// Makes every atomic file replace (FileSystem::ReplaceAllText) sync:
    /// a save is in the database moments after it is made.
    static void SyncAfterEveryReplace();
    /// Tells the game what the store can be trusted with: an untrusted store
    /// is played in memory and nothing is written to it
    /// (PersistentData::Distrust); otherwise every save syncs, and while the
    /// database refuses the syncs (its quota is full) every save fails
    /// (PersistentData::SetWritesLost). onWritesLost is called at the first
    /// refusal, so that the game saves at once and hears of it.
    static void Install(std::function<void()> onWritesLost);
};
