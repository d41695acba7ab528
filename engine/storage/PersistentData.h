#pragma once
#include <optional>
#include <string>

/// The application's persistent data directory: where the progress file,
/// preferences and analytics logs live.
struct PersistentData {
    /// The directory in use: the one set by SetPath, else the platform
    /// default. No trailing separator.
    static const std::string& path();
    /// Uses dir from now on (the command line's --data-dir). An empty dir
    /// goes back to the platform default. Trust comes back with it.
    static void SetPath(const std::string& dir);

    // ---- What the platform says about its store -----------------------
    // For a platform whose store lives elsewhere (the browser's database,
    // copied into path() before the game boots, copied back by a sync).
    // Call after the folder is set (SetPath lifts both).
    //
    //   PersistentData::Distrust("the browser store could not be loaded");
    //       Before the scene boots, when the store's content could not be
    //       copied in whole. The game reads what is there, writes nothing
    //       under path() for the rest of the run (progress, preferences,
    //       analytics logs: every write fails with this reason) and the
    //       progress store says so in one log line and plays on in memory.
    //       The platform must not copy path() back over its store then.
    //
    //   PersistentData::SetWritesLost("the browser store is full");
    //   PersistentData::SetWritesLost("");   // a later copy went through
    //       While set, saves still go to path() but each reports failure
    //       with this reason, as a full disk does: the progress store logs
    //       it once and keeps the progress in memory; the first save after
    //       it is cleared succeeds again.

    /// The stored files cannot be trusted: nothing is written under path().
    static void Distrust(const std::string& reason);
    /// Why writes under path() are refused; nothing while they are not.
    static std::optional<std::string> DistrustReason();
    /// Saves under path() do not last (reason), or last again (empty).
    static void SetWritesLost(const std::string& reason);
    /// $XDG_DATA_HOME/fletchway when that is an absolute path, else
    /// $HOME/.local/share/fletchway, else ./fletchway-data.
    static std::string DefaultPath();
};
