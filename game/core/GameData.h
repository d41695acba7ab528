#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/UserData.h"

/// The progress store: the live record, read from the progress file when
/// the component is enabled and written back after every change.
class GameData : public Behaviour {
public:
    static GameData* Instance();

    /// The live record.
    UserData userData;
    /// Stamped into the record at every save (scene setting).
    int USER_DATA_VERSION = 0;

    int Level() const { return userData.level; }
    void SetLevel(int value);
    int Zone() const { return userData.zone; }
    void SetZone(int value);
    int BestScore() const { return userData.bestScore; }
    void SetBestScore(int value);
    /// Memory only: never stored.
    int Score() const { return _score; }
    void SetScore(int value) { _score = value; }
    int Money() const { return userData.money; }
    void SetMoney(int value);
    int PlayerStartLevel() const { return userData.playerStartLevel; }
    void SetPlayerStartLevel(int value);
    int Attempt() const { return userData.attempt; }
    void SetAttempt(int value);
    bool Sound() const { return userData.sound; }
    void SetSound(bool value);
    bool Vibration() const { return userData.vibration; }
    void SetVibration(bool value);

    /// Stamps the version and writes the whole record at once. False when
    /// the file could not be written (logged once until a save succeeds).
    bool SaveUserData();

    void OnEnable() override;

private:
    static inline Ref<GameData> _Instance;

    /// Reads the progress file into the live record (first launch: writes
    /// the defaults once).
    void LoadUserData();
    /// Takes the stored record over into the live one (the fields the game
    /// keeps), with a save after each field.
    void TakeOver(const UserData& stored);

    int _score = 0;
    bool _saveFailing = false;
};
