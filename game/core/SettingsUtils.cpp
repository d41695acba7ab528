/*
 * Keeps records as one JSON text file per key and small values in PlayerPrefs. SaveText and
 * LoadText both build their path through FilePath, so a key leads to the same file in both
 * directions. Parsing is left to the Load template, which turns an Ok from here into Corrupt when
 * the text does not parse.
 */
#include "game/core/SettingsUtils.h"

#include "engine/audio/AudioSource.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"

std::string SettingsUtils::StorageDirectory() { return PersistentData::path() + storageFolder; }

std::string SettingsUtils::FilePath(const std::string& dataKey) { return StorageDirectory() + "/" + dataKey + ".json"; }

bool SettingsUtils::SaveText(const std::string& dataKey, const std::string& text) {
    // The folder may not exist before the first save. When it cannot be made, the write is not
    // attempted.
    if (!FileSystem::CreateDirectories(StorageDirectory())) return false;
    return FileSystem::ReplaceAllText(FilePath(dataKey), text);
}

SettingsUtils::LoadStatus SettingsUtils::LoadText(const std::string& dataKey, std::string& text) {
    const std::string path = FilePath(dataKey);
    // Anything of that name that cannot be read (a file without read rights,
    // a folder) counts as unreadable, never as missing.
    if (!FileSystem::PathExists(path)) return LoadStatus::Missing;
    auto content = FileSystem::ReadAllText(path);
    // A file that disappears after the test above also ends here, as Unreadable.
    if (!content) return LoadStatus::Unreadable;
    // Assigned only on success; otherwise the caller's string stays as it was.
    text = std::move(*content);
    return LoadStatus::Ok;
}

void SettingsUtils::SaveToPref(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }

void SettingsUtils::SaveToPref(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

std::string SettingsUtils::GetStringFromPrefs(const std::string& key) { return PlayerPrefs::GetString(key, ""); }

int SettingsUtils::GetIntFromPrefs(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

bool SettingsUtils::ToggleSound(AudioSource& source) {
    source.mute = !source.mute;
    return source.mute;
}

void SettingsUtils::EnableSound(AudioSource& source, bool enable) { source.mute = !enable; }
