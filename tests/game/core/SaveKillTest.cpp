// Saves survive the game being killed at any moment. A child process saves
// in a loop, each save different, and is killed with SIGKILL at a random
// moment, again and again; after each kill the progress file must parse and
// hold one whole record (the one before the interrupted save or the one it
// wrote, never a mix), and temporaries must not pile up. The same for the
// analytics event files: each line is whole or absent.
//
// FLETCHWAY_KILLS sets how many kills (default 300); the loop also stops
// after FLETCHWAY_KILL_SECONDS (default 60), so that it ends on its own on
// a slow machine.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsSink.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "game/core/SettingsUtils.h"
#include "game/core/UserData.h"
#include "tests/support/TempDir.h"

namespace {
int KillCount() {
    const char* text = std::getenv("FLETCHWAY_KILLS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 300;
}
std::chrono::seconds TimeBudget() {
    const char* text = std::getenv("FLETCHWAY_KILL_SECONDS");
    int n = text ? std::atoi(text) : 0;
    return std::chrono::seconds(n > 0 ? n : 60);
}
constexpr int kChildSeconds = 10;  // a child nobody killed stops by itself

/// Save number n: every field follows from n, so a mix of two saves shows.
UserData RecordOf(int n) {
    UserData r;
    r.level = n;
    r.zone = n % 5 + 1;
    r.bestScore = 3 * n;
    r.attempt = n % 1000;
    r.money = 7 * n + 1;
    r.sound = n % 2 == 0;
    r.vibration = n % 3 == 0;
    r.playerStartLevel = n % 50 + 1;
    return r;
}

size_t TemporariesOf(const std::string& dir, const std::string& file) {
    size_t n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        const std::string prefix = file + ".tmp.";
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name).compare(0, prefix.size(), prefix) == 0) ++n;
        ::closedir(d);
    }
    return n;
}

/// Forks a child that runs work(n) for n = from, from + 1, … until it is
/// killed; kills it a random pause after it started and reaps it.
template <class Work>
void RunAndKill(int from, std::mt19937& random, Work work) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(started[0]);
        [[maybe_unused]] ssize_t said = ::write(started[1], "s", 1);
        auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(kChildSeconds);
        for (int n = from; std::chrono::steady_clock::now() < stop; ++n) work(n);
        ::_exit(0);
    }
    ::close(started[1]);
    char c;
    [[maybe_unused]] ssize_t heard = ::read(started[0], &c, 1);  // the child runs (however slow fork was)
    ::close(started[0]);
    std::uniform_int_distribution<int> pause(0, 3000);
    ::usleep(static_cast<useconds_t>(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

struct SaveKillTest : ::testing::Test {
    void SetUp() override { PersistentData::SetPath(dataDir.path()); }
    void TearDown() override { PersistentData::SetPath(""); }
    TempDir dataDir;
};
}  // namespace

TEST_F(SaveKillTest, ProgressFileIsWholeAfterEveryKill) {
    const std::string& key = UserData::USER_DATA_KEY;
    const std::string dir = FileSystem::DirectoryOf(SettingsUtils::FilePath(key));
    // Written by hand: each child must start as a new game process does,
    // before its first save (which clears what killed runs left).
    ASSERT_TRUE(FileSystem::CreateDirectories(dir));
    std::ofstream(SettingsUtils::FilePath(key)) << RecordOf(0).ToJsonText();
    const std::string file = key + ".json";

    std::mt19937 random(20261224);
    const auto deadline = std::chrono::steady_clock::now() + TimeBudget();
    int last = 0, kills = 0, midSave = 0;
    for (; kills < KillCount() && std::chrono::steady_clock::now() < deadline; ++kills) {
        RunAndKill(last + 1, random, [&key](int n) { SettingsUtils::Save(key, RecordOf(n)); });

        SettingsUtils::LoadStatus status;
        std::optional<UserData> stored = SettingsUtils::Load<UserData>(key, &status);
        ASSERT_EQ(status, SettingsUtils::LoadStatus::Ok) << "after kill " << kills;
        ASSERT_TRUE(stored.has_value());
        const int n = stored->level;
        ASSERT_GE(n, last) << "an older record came back after kill " << kills;
        ASSERT_EQ(stored->ToJsonText(), RecordOf(n).ToJsonText()) << "a mixed record after kill " << kills;
        // the killed save's temporary at most; older ones were cleared
        size_t temporaries = TemporariesOf(dir, file);
        ASSERT_LE(temporaries, 1u) << "after kill " << kills;
        midSave += temporaries == 1;
        last = n;
    }
    EXPECT_GT(midSave, 0) << "no kill landed inside a save";
    std::printf("%d kills (%d inside a save), %d saves\n", kills, midSave, last);
}

TEST_F(SaveKillTest, AnalyticsLinesAreWholeOrAbsentAfterEveryKill) {
    const std::string path = dataDir / "events.jsonl";
    std::mt19937 random(7);
    const auto deadline = std::chrono::steady_clock::now() + TimeBudget();
    int next = 0, kills = 0;
    for (; kills < KillCount() / 2 && std::chrono::steady_clock::now() < deadline; ++kills) {
        RunAndKill(next, random, [&path](int n) {
            static JsonLinesFileSink sink(path, 64u << 20);
            AnalyticsRecord record;
            record.sdk = "test";
            record.call = "event";
            record.fields.emplace_back("n", int64_t{n});
            sink.Write(record);
        });
        // What the next run's sink sees once it has cut a torn tail off.
        ASSERT_TRUE(FileSystem::RepairLines(path));
        std::istringstream lines(FileSystem::ReadAllText(path).value_or(""));
        std::string line;
        int expected = 0;
        while (std::getline(lines, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << "a torn line after kill " << kills << ": " << line;
            ASSERT_EQ(j.value("n", -1), expected) << "a line lost or doubled after kill " << kills;
            ++expected;
        }
        next = expected;
    }
    EXPECT_GT(next, 0);
    std::printf("%d kills, %d event lines whole\n", kills, next);
}
