#pragma once
#include <string>

/// The application's persistent data directory: where the progress file,
/// preferences and analytics logs live.
struct PersistentData {
    /// The directory in use: the one set by SetPath, else the platform
    /// default. No trailing separator.
    static const std::string& path();
    /// Uses dir from now on (the command line's --data-dir). An empty dir
    /// goes back to the platform default.
    static void SetPath(const std::string& dir);
    /// $XDG_DATA_HOME/fletchway when that is an absolute path, else
    /// $HOME/.local/share/fletchway, else ./fletchway-data.
    static std::string DefaultPath();
};
