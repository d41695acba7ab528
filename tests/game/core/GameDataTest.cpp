#include "game/core/GameData.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "engine/scene/GameObject.h"
#include "game/core/Quensa.h"
#include "tests/game/GameFixture.h"

namespace {
// Compared as a whole string, so key order and the lack of spaces are part of the expectation.
// Adding a field to the record or changing a default means changing this text too.
constexpr const char* kDefaultFile =
    R"({"dataVersion":0,"level":1,"questionIndex":0,"questionIndexObstacle":0,"zone":1,"bestScore":0,)"
    R"("attempt":0,"money":0,"sound":true,"vibration":true,"countShown":1,"playerStartLevel":1})";

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class GameDataTest : public GameFixture {
protected:
    std::string AllLines() const {
        std::string out;
        for (const std::string& line : log->lines) out += "\n  " + line;
        return out;
    }
    /// A GameData enabled the way the scene enables it (loading runs now).
    GameData* Boot(int version = 0) {
        GameObject* go = Create("GameData");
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
// defaults are saved at most once, and the game plays on with them. One line
// says why, with the system's reason; no second line about reading.
TEST_F(GameDataTest, UnwritableDirectorySavesOnceAndPlaysOnWithDefaults) {
    FileSystem::ReplaceAllText(dataDir / "data", "a file where the folder should be");
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->Money(), 0);
    ASSERT_EQ(log->lines.size(), 1u) << AllLines();
    EXPECT_NE(log->lines[0].find("could not write"), std::string::npos);
    EXPECT_NE(log->lines[0].find("(Not a directory)"), std::string::npos) << log->lines[0];
    // Further failing saves are not logged again until one succeeds.
    data->SetMoney(5);
    EXPECT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(data->Money(), 5);
}

// A stored record that exists but cannot be read is never replaced: the run
// plays on in memory and says so once. Root reads any file whatever its
// rights, so there the storage layer's read fault stands in for them.
TEST_F(GameDataTest, UnreadableFileIsNeverOverwritten) {
    const std::string stored = R"({"level":9,"money":500})";
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> block;
        const char* reason;
    };
    const Case cases[] = {
        {"no read rights",
         [&](const std::string& path) {
             WriteUserDataFile(stored);
             if (::geteuid() == 0)
                 FileSystem::SetReadFaultHook([path](const std::string& p) { return p == path ? EACCES : 0; });
             else
                 ::chmod(path.c_str(), 0);
         },
         "(Permission denied)"},
        {"a folder in its place", [](const std::string& path) { FileSystem::CreateDirectories(path); },
         "(Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        c.block(UserDataPath());
        GameData* data = Boot();
        data->SetMoney(20);
        data->SetLevel(3);
        EXPECT_EQ(data->Money(), 20) << "play goes on in memory";
        ASSERT_EQ(log->lines.size(), 1u) << AllLines();
        EXPECT_NE(log->lines[0].find("cannot read " + UserDataPath()), std::string::npos) << log->lines[0];
        EXPECT_NE(log->lines[0].find(c.reason), std::string::npos) << log->lines[0];
        FileSystem::SetReadFaultHook(nullptr);
        ::chmod(UserDataPath().c_str(), 0644);
        if (FileSystem::FileExists(UserDataPath())) {
            EXPECT_EQ(ReadUserDataFile(), stored);
        }
        EXPECT_EQ(FilesIn(dataDir / "data"), std::vector<std::string>{"USER_DATA.json"}) << "nothing set aside or left";
        Object::DestroyImmediate(data->gameObject());
        ::unlink(UserDataPath().c_str());
        ::rmdir(UserDataPath().c_str());
        FileSystem::ClearWriteRefusals();
    }
}

// The platform says its store cannot be trusted (the browser's store did not
// load whole): the game plays on what it could read and writes nothing.
TEST_F(GameDataTest, DistrustedStoreIsReadButNeverWritten) {
    WriteUserDataFile(R"({"level":6,"money":70})");
    PersistentData::Distrust("the browser store could not be loaded");
    int writes = 0;
    CountWrites(writes);
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 6);
    EXPECT_EQ(data->Money(), 70);
    data->SetMoney(80);
    Quensa::SavePrefData("coins", 3);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(ReadUserDataFile(), R"({"level":6,"money":70})");
    EXPECT_FALSE(FileSystem::FileExists(dataDir / "prefs.json"));
    ASSERT_TRUE(log->Contains("the browser store could not be loaded"));
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& l) { return l.find("GameData") != std::string::npos; }),
              1);

    EXPECT_FALSE(FileSystem::Delete(UserDataPath()));
    EXPECT_TRUE(FileSystem::FileExists(UserDataPath())) << "deleting is a write too";

    // Nothing stored at all: the defaults, in memory only, no file made.
    Object::DestroyImmediate(data->gameObject());
    ::unlink(UserDataPath().c_str());
    data = Boot();
    EXPECT_EQ(data->Level(), 1);
    data->SetMoney(3);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(FileSystem::PathExists(UserDataPath()));
}

// The platform says saves do not last (a full browser store): each save
// reports failure, the first is logged with the platform's reason, and the
// first save after the platform says they last again succeeds.
TEST_F(GameDataTest, LostWritesAreFailedSaves) {
    GameData* data = Boot();
    PersistentData::SetWritesLost("the browser store is full");
    EXPECT_FALSE(data->SaveUserData());
    data->SetMoney(5);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_NE(log->lines[0].find("could not write"), std::string::npos);
    EXPECT_NE(log->lines[0].find("(the browser store is full)"), std::string::npos) << log->lines[0];
    PersistentData::SetWritesLost("");
    EXPECT_TRUE(data->SaveUserData());
    EXPECT_NE(ReadUserDataFile().find(R"("money":5)"), std::string::npos);
    PersistentData::SetWritesLost("the browser store is full");
    data->SetMoney(6);
    EXPECT_EQ(log->lines.size(), 2u) << "a new failure after a success is said again";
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

// A value nested 100,000 deep (200 KB) overflowed the stack when its line
// was printed: now the file is set aside like any other broken one.
TEST_F(GameDataTest, DeeplyNestedFileIsSetAsideWithOneLine) {
    const std::string deep =
        R"({"level":4,"money":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    WriteUserDataFile(deep);
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 1);
    ASSERT_EQ(log->lines.size(), 1u) << AllLines();
    EXPECT_NE(log->lines[0].find("could not be parsed (nested deeper than 1024 levels"), std::string::npos)
        << log->lines[0];
    EXPECT_EQ(FileSystem::ReadAllText(UserDataPath() + ".bad").value_or("<missing>"), deep);
    EXPECT_EQ(ReadUserDataFile(), kDefaultFile);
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
    const Case cases[] = {
        {R"({"level":4,"money":4294967296})", "money"},
        {R"({"level":4,"money":-2147483649})", "money"},
        {R"({"level":4,"money":"lots"})", "money"},
        {R"({"level":4,"money":12.5})", "money"},
        {R"({"level":4,"money":-5})", "money"},
        {R"({"level":4,"sound":1})", "sound"},
        {R"({"level":4,"playerStartLevel":null})", "playerStartLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log->lines.clear();
        WriteUserDataFile(c.json);
        GameData* data = Boot();
        EXPECT_EQ(data->Level(), 4);
        EXPECT_EQ(data->Money(), 0);
        EXPECT_TRUE(data->Sound());
        EXPECT_EQ(data->PlayerStartLevel(), 1);
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log->lines[0];
        Object::DestroyImmediate(data->gameObject());
    }
}

// A huge value in the file is named in the log by a short prefix only.
TEST_F(GameDataTest, HugeUnreadableValueIsQuotedShort) {
    WriteUserDataFile(R"({"level":4,"money":")" + std::string(1u << 20, 'x') + R"("})");
    GameData* data = Boot();
    EXPECT_EQ(data->Level(), 4);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_LT(log->lines[0].size(), 300u) << log->lines[0].substr(0, 300);
    EXPECT_NE(log->lines[0].find("... (1048578 bytes)"), std::string::npos) << log->lines[0];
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
