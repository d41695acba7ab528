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
    std::string problem;
    std::optional<UserData> stored = Quensa::GetUserData<UserData>(key, &status, &problem);

    if (status == SettingsUtils::LoadStatus::Unreadable) {
        // What the file holds may be all the player has: it is never
        // replaced in this run, whatever the game saves.
        const std::string why = FileSystem::LastError();
        FileSystem::RefuseWrites(path, Format("{0} exists but could not be read", path));
        Debug::Log(Format(
            "GameData: cannot read {0} ({1}); it is left as it is and this run's progress is kept in memory only", path,
            why));
        _saveFailing = true;  // said once, here
        return;
    }
    if (std::optional<std::string> distrust = FileSystem::WriteRefusal(path)) {
        // The platform's store cannot be trusted: play on what could be
        // read, write nothing.
        Debug::Log(
            Format("GameData: the stored progress cannot be trusted ({0}); this run's progress is kept in memory only",
                   *distrust));
        _saveFailing = true;
        if (stored) TakeOver(*stored);
        return;
    }
    if (status == SettingsUtils::LoadStatus::Corrupt) {
        // Keep the broken file for inspection instead of overwriting it:
        // USER_DATA.json.bad, then .bad.1 and on, the earliest ones kept.
        constexpr int kKeptBrokenFiles = 10;
        if (std::optional<std::string> aside = FileSystem::MoveAside(path, ".bad", kKeptBrokenFiles))
            Debug::Log(Format("GameData: {0} could not be parsed ({1}); moved it to {2} and started from defaults",
                              path, problem, *aside));
        else
            Debug::Log(Format("GameData: {0} could not be parsed ({1}) and could not be moved aside ({2}); it will be "
                              "replaced",
                              path, problem, FileSystem::LastError()));
        status = SettingsUtils::LoadStatus::Missing;
    }
    if (status == SettingsUtils::LoadStatus::Missing) {
        // First launch: write the defaults once, then read them back. When
        // that write fails its line says why, and the defaults play on.
        if (!SaveUserData()) return;
        stored = Quensa::GetUserData<UserData>(key, &status);
    }
    if (!stored) {
        Debug::Log(Format("GameData: cannot read {0} ({1}); playing on with the progress in memory", path,
                          FileSystem::LastError()));
        return;
    }
    TakeOver(*stored);
}

void GameData::TakeOver(const UserData& stored) {
    // The whole stored record first, so that each save below writes it whole:
    // a kill between any two of them leaves the old record or this one.
    userData.level = stored.level;
    userData.zone = stored.zone;
    userData.bestScore = stored.bestScore;
    userData.attempt = stored.attempt;
    userData.sound = stored.sound;
    userData.vibration = stored.vibration;
    userData.money = stored.money;
    userData.playerStartLevel = stored.playerStartLevel;

    // Then field by field, each followed by a save of the whole record.
    SetLevel(stored.level);
    SetZone(stored.zone);
    SetBestScore(stored.bestScore);
    userData.attempt = stored.attempt;
    SaveUserData();
    SetSound(stored.sound);
    SetVibration(stored.vibration);
    SetMoney(stored.money);
    SetPlayerStartLevel(stored.playerStartLevel);
}

FW_REFLECT(GameData) { type.Field("USER_DATA_VERSION", &GameData::USER_DATA_VERSION); }
