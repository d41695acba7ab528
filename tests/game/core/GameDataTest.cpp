/*
 * Covers how GameData loads, repairs and saves the player's record, and the separate preference
 * store behind Quensa. Most tests write a raw file, call Boot so that loading runs, and then
 * compare the getters, the file on disk and the log. Loading itself saves, so tests that count
 * writes place CountWrites either before Boot, to include those saves, or after it, to leave them
 * out. A file that cannot be parsed is moved aside, while one bad value costs only its own key.
 */
#include "game/core/GameData.h"

#include "engine/scene/GameObject.h"
#include "game/core/Quensa.h"
#include "tests/game/GameFixture.h"

namespace {
// Compared as a whole string, so key order and the lack of spaces are part of the expectation.
// Adding a field to the record or changing a default means changing this text too.
constexpr const char* kDefaultFile =
    R"({"dataVersion":0,"level":1,"questionIndex":0,"questionIndexObstacle":0,"zone":1,"bestScore":0,)"
    R"("attempt":0,"money":0,"sound":true,"vibration":true,"countShown":1,"playerStartLevel":1})";

class GameDataTest : public GameFixture {
protected:
    /// A GameData enabled the way the scene enables it (loading runs now).
    GameData* Boot(int version = 0) {
        GameObject* go = Create("GameData");
        // Off until the version is set, because loading runs on activation and writes that version
        // into the file.
        go->SetActive(false);
        auto* data = go->AddComponent<GameData>();
        data->USER_DATA_VERSION = version;
        go->SetActive(true);
        return data;
    }
};
}  // namespace

TEST_F(GameDataTest, FirstLaunchWritesTheDefaultRecordExactly) {
    int writes = 0;
    // Starts before Boot, so the saves made while loading are counted.
    CountWrites(writes);
    GameData* data = Boot();
    EXPECT_EQ(ReadUserDataFile(), kDefaultFile);
    EXPECT_EQ(writes, 9);  // the default save, then eight take-over saves
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->Money(), 0);
    EXPECT_TRUE(data->Sound());
    EXPECT_TRUE(data->Vibration());
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(GameDataTest, StoredRecordIsTakenOverWithEightSaves) {
    // Every known key holds something other than its default, so a value that was not carried over
    // shows up in the result. The unknown key is ignored and disappears with the next save.
    WriteUserDataFile(R"({"dataVersion":9,"level":7,"questionIndex":7,"questionIndexObstacle":4,"zone":3,)"
                      R"("bestScore":55,"attempt":12,"money":340,"sound":false,"vibration":false,)"
                      R"("countShown":5,"playerStartLevel":4,"unknownKey":[1,2]})");
    int writes = 0;
    CountWrites(writes);
    GameData* data = Boot(/*version=*/2);
    // One save for each of the eight fields carried over: level, zone, bestScore, attempt, money,
    // sound, vibration and playerStartLevel.
    EXPECT_EQ(writes, 8);
    EXPECT_EQ(data->Level(), 7);
    EXPECT_EQ(data->Attempt(), 12);
    EXPECT_EQ(data->PlayerStartLevel(), 4);
    // questionIndex, questionIndexObstacle and countShown are not taken over;
    // the version is the scene's.
    EXPECT_EQ(ReadUserDataFile(),
              R"({"dataVersion":2,"level":7,"questionIndex":0,"questionIndexObstacle":0,"zone":3,"bestScore":55,)"
              R"("attempt":12,"money":340,"sound":false,"vibration":false,"countShown":1,"playerStartLevel":4})");
}

TEST_F(GameDataTest, MissingKeysKeepTheirDefaults) {
    WriteUserDataFile(R"({"level":5,"attempt":3})");
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 5);
    EXPECT_EQ(data->Attempt(), 3);
    EXPECT_EQ(data->Money(), 0);
    EXPECT_EQ(data->PlayerStartLevel(), 1);
    EXPECT_EQ(data->Zone(), 1);
    EXPECT_TRUE(data->Sound());
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(GameDataTest, SettersSaveAtOnceAndScoreStaysInMemory) {
    GameData* data = Boot();
    int writes = 0;
    CountWrites(writes);
    data->SetMoney(10);
    data->SetMoney(20);
    EXPECT_EQ(writes, 2);
    data->SetScore(100);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(data->Score(), 100);
    // A plain text search is enough, as no other value in this record contains the digits 100.
    EXPECT_EQ(ReadUserDataFile().find("100"), std::string::npos);
    EXPECT_NE(ReadUserDataFile().find(R"("money":20)"), std::string::npos);
}

// A location that cannot be written must not make loading spin: the
// defaults are saved at most once, and the game plays on with them.
TEST_F(GameDataTest, UnwritableDirectorySavesOnceAndPlaysOnWithDefaults) {
    // A regular file takes the folder's name, so neither reading nor writing a record beneath it
    // can succeed, whatever rights the process has.
    FileSystem::ReplaceAllText(dataDir / "data", "a file where the folder should be");
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->Money(), 0);
    // One line for the failed save of the defaults and one for the failed read; a loop of retries
    // would add more.
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_NE(log->lines[0].find("could not write"), std::string::npos);
    EXPECT_NE(log->lines[1].find("cannot read"), std::string::npos);
    // Further failing saves are not logged again until one succeeds.
    data->SetMoney(5);
    EXPECT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(data->Money(), 5);
}

TEST_F(GameDataTest, UnparsableFileIsMovedAsideBeforeItIsReplaced) {
    // Cut off in the middle of a value. The level 12 before the cut is not rescued: the whole file
    // counts as broken and the defaults apply.
    const std::string broken = R"({"level":12,"money":)";
    WriteUserDataFile(broken);
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 1);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].find("USER_DATA.json.bad"), std::string::npos);
    EXPECT_EQ(FileSystem::ReadAllText(UserDataPath() + ".bad").value_or("<missing>"), broken);
    EXPECT_EQ(ReadUserDataFile(), kDefaultFile);
}

TEST_F(GameDataTest, EachUnparsableFileIsKeptUpToTen) {
    // Broken files of later launches do not replace the earlier ones: each
    // takes the next free name, and the eleventh on replaces the last name.
    std::vector<std::string> names{UserDataPath() + ".bad"};
    // Gives ten names: ".bad", then ".bad.1" to ".bad.9".
    for (int i = 1; i < 10; ++i) names.push_back(UserDataPath() + ".bad." + std::to_string(i));
    for (int launch = 0; launch < 12; ++launch) {
        WriteUserDataFile("broken " + std::to_string(launch));
        GameObject* go = Boot()->gameObject();
        // Launches 0 to 9 each take a new name; launches 10 and 11 both land on the last one,
        // index 9.
        const std::string& expected = names[std::min(launch, 9)];
        EXPECT_TRUE(log->Contains("moved it to " + expected)) << launch;
        EXPECT_EQ(ReadUserDataFile(), kDefaultFile);
        // Removes this launch's GameData, so the next round boots with a new one, like a fresh
        // start of the game.
        Object::DestroyImmediate(go);
        log->lines.clear();
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(FileSystem::ReadAllText(names[i]).value_or("<missing>"), "broken " + std::to_string(i));
    // The last name was used three times, by launches 9, 10 and 11, and keeps the newest content.
    EXPECT_EQ(FileSystem::ReadAllText(names[9]).value_or("<missing>"), "broken 11");
    EXPECT_FALSE(FileSystem::FileExists(UserDataPath() + ".bad.10"));
}

TEST_F(GameDataTest, NonObjectJsonCountsAsUnparsable) {
    // Valid JSON, but an array at the top level has no keys to read, so it is treated like a
    // broken file.
    WriteUserDataFile("[1,2,3]");
    Boot();
    EXPECT_TRUE(FileSystem::FileExists(UserDataPath() + ".bad"));
    EXPECT_EQ(ReadUserDataFile(), kDefaultFile);
}

TEST_F(GameDataTest, UnreadableValueKeepsTheDefaultOfThatKeyOnly) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The first two numbers lie just outside what 32 bits can hold. 4294967296 is 2 to the 32nd
    // and would wrap to 0, which is also the default for money, so only the log line tells a
    // rejected value from a wrapped one. The same goes for sound: 1 must be refused and not read
    // as true.
    const Case cases[] = {
        {R"({"level":4,"money":4294967296})", "money"},
        {R"({"level":4,"money":-2147483649})", "money"},
        {R"({"level":4,"money":"lots"})", "money"},
        {R"({"level":4,"money":12.5})", "money"},
        {R"({"level":4,"sound":1})", "sound"},
        {R"({"level":4,"playerStartLevel":null})", "playerStartLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log->lines.clear();
        WriteUserDataFile(c.json);
        GameData* data = Boot();
        // Level stands next to the bad value in each case and must still load, which shows that
        // the rest of the record is kept.
        EXPECT_EQ(data->Level(), 4);
        EXPECT_EQ(data->Money(), 0);
        EXPECT_TRUE(data->Sound());
        EXPECT_EQ(data->PlayerStartLevel(), 1);
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log->lines[0];
        Object::DestroyImmediate(data->gameObject());
    }
}

TEST_F(GameDataTest, ExtremeButValidIntegersAreRead) {
    // The largest and smallest 32-bit integers: the range check must accept both ends.
    WriteUserDataFile(R"({"money":2147483647,"attempt":-2147483648})");
    GameData* data = Boot();
    EXPECT_EQ(data->Money(), 2147483647);
    EXPECT_EQ(data->Attempt(), -2147483648);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(GameDataTest, PreferencesPassThroughTheFacade) {
    Quensa::SavePrefData("coins", 17);
    // Saved through SettingsUtils but read through Quensa below, so both must work on the same
    // store. Keys that are absent read as 0 or as an empty string.
    SettingsUtils::SaveToPref("name", std::string("archer"));
    EXPECT_EQ(Quensa::GetPrefIntData("coins"), 17);
    EXPECT_EQ(Quensa::GetPrefStringData("name"), "archer");
    EXPECT_EQ(Quensa::GetPrefIntData("absent"), 0);
    EXPECT_EQ(Quensa::GetPrefStringData("absent"), "");
    EXPECT_TRUE(FileSystem::FileExists(dataDir / "prefs.json"));
}
