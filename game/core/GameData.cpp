/*
 * Keeps the player's progress in one live record and mirrors it to a file. OnEnable readies the
 * storage and then loads; after that each setter changes one field and has SaveUserData write the
 * whole record. LoadUserData goes through the same setters, so loading also writes. A failed read
 * or write leaves the game running on the record in memory.
 */
#include "game/core/GameData.h"

#include "engine/data/Reflect.h"

#include "engine/core/Debug.h"
#include "engine/scene/Singleton.h"
#include "engine/storage/FileSystem.h"
#include "game/core/Quensa.h"

GameData* GameData::Instance() { return FindInstance(_Instance); }

void GameData::SetLevel(int value) {
    userData.level = value;
    SaveUserData();
}
void GameData::SetZone(int value) {
    userData.zone = value;
    SaveUserData();
}
void GameData::SetBestScore(int value) {
    userData.bestScore = value;
    SaveUserData();
}
void GameData::SetMoney(int value) {
    userData.money = value;
    SaveUserData();
}
void GameData::SetPlayerStartLevel(int value) {
    userData.playerStartLevel = value;
    SaveUserData();
}
void GameData::SetAttempt(int value) {
    userData.attempt = value;
    SaveUserData();
}
void GameData::SetSound(bool value) {
    userData.sound = value;
    SaveUserData();
}
void GameData::SetVibration(bool value) {
    userData.vibration = value;
    SaveUserData();
}

bool GameData::SaveUserData() {
    userData.dataVersion = USER_DATA_VERSION;
    bool ok = Quensa::SaveUserData(UserData::USER_DATA_KEY, userData);
    // Only the first failure in a row is logged: the sequence fail, fail, success, fail gives two
    // messages, for the first and the last.
    if (!ok && !_saveFailing)
        Debug::Log(Format("GameData: could not write {0} ({1}); progress is kept in memory",
                          SettingsUtils::FilePath(UserData::USER_DATA_KEY), FileSystem::LastError()));
    _saveFailing = !ok;
    return ok;
}

void GameData::OnEnable() {
    Quensa::Init();
    LoadUserData();
}

void GameData::LoadUserData() {
    const std::string& key = UserData::USER_DATA_KEY;
    const std::string path = SettingsUtils::FilePath(key);
    SettingsUtils::LoadStatus status;
    std::optional<UserData> stored = Quensa::GetUserData<UserData>(key, &status);

    if (status == SettingsUtils::LoadStatus::Corrupt) {
        // Keep the broken file for inspection instead of overwriting it:
        // USER_DATA.json.bad, then .bad.1 and on, the earliest ones kept.
        constexpr int kKeptBrokenFiles = 10;
        if (std::optional<std::string> aside = FileSystem::MoveAside(path, ".bad", kKeptBrokenFiles))
            Debug::Log(Format("GameData: {0} could not be parsed; moved it to {1} and started from defaults", path,
                              *aside));
        else
            Debug::Log(Format("GameData: {0} could not be parsed and could not be moved aside; it will be replaced",
                              path));
        // From here on this counts as a first launch, whether or not the file was moved; if it was
        // not, the save below writes over it.
        status = SettingsUtils::LoadStatus::Missing;
    }
    if (status == SettingsUtils::LoadStatus::Missing) {
        // First launch: write the defaults once, then read them back.
        SaveUserData();
        stored = Quensa::GetUserData<UserData>(key, &status);
    }
    // Also empty when the defaults could not be written and the second read found nothing; the
    // live record then stays as it is.
    if (!stored) {
        Debug::Log(Format("GameData: cannot read {0}; playing on with the progress in memory", path));
        return;
    }

    // Taken over field by field, each followed by a save of the whole record.
    SetLevel(stored->level);
    // The loaded record is a separate copy, so the saves in between do not disturb the fields
    // still to come. A field added to UserData needs a line here too, or these saves replace its
    // stored value with the one in memory.
    SetZone(stored->zone);
    SetBestScore(stored->bestScore);
    userData.attempt = stored->attempt;
    SaveUserData();
    SetSound(stored->sound);
    SetVibration(stored->vibration);
    SetMoney(stored->money);
    SetPlayerStartLevel(stored->playerStartLevel);
}

FW_REFLECT(GameData) { type.Field("USER_DATA_VERSION", &GameData::USER_DATA_VERSION); }
