/*
 * Keeps one JSON object in memory, filled from the file on first access, and rewrites the whole
 * file after each change. Getters and setters reach the object through Values(), which does the
 * loading, and setters then go through Flush() to Save(). Reload() only drops the memory copy, so
 * a value whose write failed is lost there.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cstdint>


#include "engine/core/Debug.h"
#include "engine/data/JsonText.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"

namespace {
struct Store {
    bool loaded = false;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

Store& TheStore() {
    static auto* s = new Store();
    return *s;
}

nlohmann::ordered_json& Values() {
    Store& s = TheStore();
    if (!s.loaded) {
        // Set before the read, so a missing or unusable file is tried and logged once, not at
        // every access; only Reload() makes it read again.
        s.loaded = true;
        s.values = nlohmann::ordered_json::object();
        std::string path = PlayerPrefs::FilePath();
        if (auto text = FileSystem::ReadAllText(path)) {
            std::string problem = "not a JSON object";
            auto parsed = ParseJsonText(*text, &problem);
            if (parsed.is_object())
                s.values = std::move(parsed);
            else
                Debug::Log(Format("PlayerPrefs: {0} cannot be used ({1}); starting with empty preferences", path,
                                  problem));
        }
    }
    return s.values;
}

// A failed write is only logged: the new value stays in memory and goes out with the next write
// that succeeds.
void Flush() {
    if (!PlayerPrefs::Save()) Debug::Log(Format("PlayerPrefs: could not write {0} ({1})", PlayerPrefs::FilePath(), FileSystem::LastError()));
}
}  // namespace

std::string PlayerPrefs::FilePath() { return PersistentData::path() + "/prefs.json"; }

void PlayerPrefs::Reload() {
    TheStore().loaded = false;
    TheStore().values = nlohmann::ordered_json::object();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Flush();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Values()[key] = static_cast<double>(value);
    Flush();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Flush();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    // The parser stores non-negative numbers as unsigned, while SetInt stores signed ones, so the
    // same 5 takes this branch after a reload and the other before it. A stored 3000000000 exceeds
    // INT32_MAX and gives defaultValue instead of wrapping.
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        return u <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int>(u) : defaultValue;
    }
    auto i = it->get<int64_t>();
    return (i >= INT32_MIN && i <= INT32_MAX) ? static_cast<int>(i) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    // Integers do not count: a value set by SetInt gives defaultValue here.
    if (it == v.end() || !it->is_number_float()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Values().contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // An absent key erases nothing, so the file is not rewritten.
    if (Values().erase(key) > 0) Flush();
}

void PlayerPrefs::DeleteAll() {
    Values() = nlohmann::ordered_json::object();
    Flush();
}

bool PlayerPrefs::Save() {
    const std::string path = FilePath();
    // The folder must exist first, because the replace writes its temporary beside the target.
    if (!FileSystem::CreateDirectories(FileSystem::DirectoryOf(path))) return false;
    return FileSystem::ReplaceAllText(path, Values().dump());
}
