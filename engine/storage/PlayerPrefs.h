#pragma once
#include <string>

/// Key-value preferences kept in one JSON file (prefs.json) in the
/// persistent data directory. Every write is flushed to the file at once
/// (an atomic replace); a file that cannot be read counts as empty, with
/// one log line.
struct PlayerPrefs {
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    /// The stored value, or defaultValue when the key is absent or holds
    /// another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the preferences to their file; false when that failed.
    static bool Save();

    /// The file the preferences live in.
    static std::string FilePath();
    /// Forgets what is in memory; the next access reads the file again
    /// (after the data directory changed).
    static void Reload();
};
