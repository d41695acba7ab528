#pragma once
#include <optional>
#include <string>

class AudioSource;

/// File and preference work of the progress store.
struct SettingsUtils {
    /// The folder inside the persistent data directory.
    static inline const std::string storageFolder = "/data";

    /// How a record read went.
    enum class LoadStatus {
        Ok,        // read and parsed
        Missing,   // no file
        Unreadable,  // something has its name but cannot be read (no rights, a folder)
        Corrupt,   // the file's text is not a JSON object
    };

    /// persistent data directory + "/data".
    static std::string StorageDirectory();
    /// StorageDirectory() joined with dataKey + ".json".
    static std::string FilePath(const std::string& dataKey);

    /// Writes data as compact JSON over the whole file (an atomic replace),
    /// creating the folder when needed. False when it could not be written.
    template <class T>
    static bool Save(const std::string& dataKey, const T& data) {
        return SaveText(dataKey, data.ToJsonText());
    }
    /// A new record parsed from the file, or nothing (status says why; for
    /// a corrupt file, problem says what is wrong with its text).
    template <class T>
    static std::optional<T> Load(const std::string& dataKey, LoadStatus* status = nullptr,
                                 std::string* problem = nullptr) {
        std::string text;
        LoadStatus s = LoadText(dataKey, text);
        std::optional<T> out;
        if (s == LoadStatus::Ok) {
            T record;
            if (record.FromJsonText(text, FilePath(dataKey), problem))
                out = std::move(record);
            else
                s = LoadStatus::Corrupt;
        }
        if (status) *status = s;
        return out;
    }

    static bool SaveText(const std::string& dataKey, const std::string& text);
    static LoadStatus LoadText(const std::string& dataKey, std::string& text);

    // Key-value preferences, flushed at once.
    static void SaveToPref(const std::string& key, const std::string& value);
    static void SaveToPref(const std::string& key, int value);
    /// The stored string, or "" when absent.
    static std::string GetStringFromPrefs(const std::string& key);
    /// The stored integer, or 0 when absent.
    static int GetIntFromPrefs(const std::string& key);

    /// Flips the source's mute flag; returns the new flag.
    static bool ToggleSound(AudioSource& source);
    static void EnableSound(AudioSource& source, bool enable);
};
