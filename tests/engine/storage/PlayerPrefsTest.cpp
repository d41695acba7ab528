/*
 * Checks that preferences written by key come back from their file with the same value and type,
 * and that bad input or a failed write falls back to defaults or memory. The fixture points the
 * storage path at a temporary directory and records log lines in memory, so tests can count them.
 * Most tests write, call Reload to drop the in-memory values, then read again, so the answer has
 * to come from the file. The last test leaves the fixture aside and checks how the default
 * directory follows the environment.
 */
#include "engine/storage/PlayerPrefs.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/support/TempDir.h"

namespace {
struct PlayerPrefsTest : ::testing::Test {
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        Debug::AddSink(log);
        PersistentData::SetPath(dir.path());
    }
    // Runs before the members are destroyed, so the path has moved away from the directory by the
    // time dir goes.
    void TearDown() override {
        PersistentData::SetPath("");
        Debug::RemoveSink(log);
    }
    TempDir dir;
    // Held by the fixture because RemoveSink needs the same sink object that AddSink was given.
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};
}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveAReloadFromTheFile) {
    PlayerPrefs::SetInt("coins", 42);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Robin \"Hood\"");
    PlayerPrefs::SetInt("whole", 3);
    // A float with a whole value is the hard case, since JSON has a single number type: 3.0 must
    // not come back as the integer 3, which GetFloat would refuse.
    PlayerPrefs::SetFloat("wholeFloat", 3.0f);

    PlayerPrefs::Reload();  // memory forgotten: everything comes from the file
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Robin \"Hood\"");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("wholeFloat"), 3.0f);  // stays a float
    EXPECT_TRUE(PlayerPrefs::HasKey("whole"));
}

TEST_F(PlayerPrefsTest, AbsentKeyOrOtherTypeGivesTheDefault) {
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::SetInt("i", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    // Types are not converted: a string asked for as an int, or the int 7 asked for as a float,
    // gives the caller's default.
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DeleteKeyIsWrittenAtOnce) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    // No Save follows, so the deletion has to reach the file by itself for the Reload to miss the
    // key.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, UnreadableFileStartsEmptyWithALogLine) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Reload.
    std::ofstream(PlayerPrefs::FilePath()) << "{not json";
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(log->lines.size(), 1u);
    PlayerPrefs::SetInt("x", 1);  // the next write replaces the broken file
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, OutOfRangeIntReadsAsDefault) {
    // These are plus and minus 2^32. Cut to 32 bits both would become 0, so the default of -1
    // tells a range check from a silent wrap.
    std::ofstream(PlayerPrefs::FilePath()) << R"({"big":4294967296,"neg":-4294967296})";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("neg", -1), -1);
}

TEST_F(PlayerPrefsTest, FailedFlushIsLoggedAndSaveReportsIt) {
    // A plain file stands where a directory is needed, so nothing can be written beneath it.
    std::ofstream(dir / "blocker") << "x";
    PersistentData::SetPath(dir / "blocker");
    PlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    // One line in total is expected for the failed set and the failed Save together.
    EXPECT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // kept in memory for this run
}

TEST(PersistentDataTest, DefaultFollowsXdgThenHome) {
    // Copied into strings because later setenv calls may invalidate the pointer getenv returned.
    // The environment belongs to the whole process, so the test has to put it back.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/x/share/", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(PersistentData::DefaultPath(), "/x/share/fletchway");
    setenv("XDG_DATA_HOME", "relative", 1);  // only absolute paths count
    EXPECT_EQ(PersistentData::DefaultPath(), "/home/u/.local/share/fletchway");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PersistentData::DefaultPath(), "/home/u/.local/share/fletchway");
    // An explicit path wins over both variables and loses its trailing slash.
    PersistentData::SetPath("/given/dir/");
    EXPECT_EQ(PersistentData::path(), "/given/dir");
    PersistentData::SetPath("");
    EXPECT_EQ(PersistentData::path(), "/home/u/.local/share/fletchway");
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
    PersistentData::SetPath("");
}
