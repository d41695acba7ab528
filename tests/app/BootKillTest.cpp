// The boot's take-over of the stored record survives the game being killed
// at any instant. The real program (`fletchway --headless`) is started on a
// stored record again and again and killed with SIGKILL at a random instant
// of its boot; after each kill the progress file must hold exactly the
// stored record or the one the boot writes, never a mix of the two with
// defaults.
//
// FLETCHWAY_BOOT_KILLS sets how many kills (default 30; 10 under the
// sanitizers, where one boot takes about a second).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {
#ifdef __SANITIZE_ADDRESS__
constexpr int kDefaultKills = 10;
#else
constexpr int kDefaultKills = 30;
#endif

int KillCount() {
    const char* text = std::getenv("FLETCHWAY_BOOT_KILLS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultKills;
}

using Clock = std::chrono::steady_clock;

/// Starts the game headless on dataDir for frames frames, its log thrown
/// away; the child's id.
pid_t StartGame(const std::string& dataDir, int frames) {
    const std::string framesText = std::to_string(frames);
    pid_t child = ::fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(FW_GAME_PROGRAM, FW_GAME_PROGRAM, "--headless", "--frames", framesText.c_str(), "--data-dir",
                dataDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

int Reap(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}
}  // namespace

TEST(BootKillTest, StoredRecordIsOldOrNewAfterAKillAtAnyInstantOfTheBoot) {
    TempDir dir;
    const std::string folder = dir / "data";
    const std::string file = folder + "/USER_DATA.json";
    // Every field the take-over copies differs from its default (level 2 has
    // a template of its own), and the fields it does not copy differ from
    // what it writes, so that the old record, the new one and any mix can be
    // told apart.
    const std::string stored =
        R"({"dataVersion":9,"level":2,"questionIndex":7,"questionIndexObstacle":4,"zone":3,"bestScore":55,)"
        R"("attempt":12,"money":12345,"sound":false,"vibration":false,"countShown":5,"playerStartLevel":4})";
    ASSERT_TRUE(FileSystem::CreateDirectories(folder));

    // One boot nobody kills: what the boot writes, and when it writes the
    // file (each save puts a new file in place). The kills land around that
    // stretch of time: as long again before its first save and after its last.
    ASSERT_TRUE(FileSystem::ReplaceAllText(file, stored));
    const auto started = Clock::now();
    pid_t calibration = StartGame(dir.path(), 1);
    ASSERT_GT(calibration, 0);
    ino_t inode = InodeOf(file);
    Clock::duration first{}, last{};
    int status = 0, saves = 0;
    while (::waitpid(calibration, &status, WNOHANG) == 0) {
        if (ino_t now = InodeOf(file); now != inode && now != 0) {
            inode = now;
            last = Clock::now() - started;
            if (saves++ == 0) first = last;
        }
        ::usleep(50);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not run: " << status;
    ASSERT_GT(saves, 0) << "no save seen during the boot";
    const std::string written = FileSystem::ReadAllText(file).value_or("<missing>");
    ASSERT_NE(written, stored);
    ASSERT_NE(written.find(R"("level":2,)"), std::string::npos) << written;
    ASSERT_NE(written.find(R"("money":12345,)"), std::string::npos) << written;
    ASSERT_NE(written.find(R"("playerStartLevel":4})"), std::string::npos) << written;

    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    const long from = duration_cast<microseconds>(first).count(), to = duration_cast<microseconds>(last).count();
    const long margin = std::max(to - from, 2000L);
    std::mt19937 random(20261231);
    std::uniform_int_distribution<long> pause(std::max(0L, from - margin), to + margin);
    int old = 0, fresh = 0;
    for (int kill = 0; kill < KillCount(); ++kill) {
        ASSERT_TRUE(FileSystem::ReplaceAllText(file, stored));
        pid_t child = StartGame(dir.path(), 1000000);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        Reap(child);
        const std::string after = FileSystem::ReadAllText(file).value_or("<missing>");
        ASSERT_TRUE(after == stored || after == written) << "a mixed record after kill " << kill << ": " << after;
        (after == stored ? old : fresh) += 1;
    }
    std::printf("%d kills from %.1f to %.1f ms, the boot saving from %.1f to %.1f ms: %d left the stored record, "
                "%d the boot's\n",
                KillCount(), std::max(0L, from - margin) / 1e3, (to + margin) / 1e3, from / 1e3, to / 1e3, old, fresh);
}
