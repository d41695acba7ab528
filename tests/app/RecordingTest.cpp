#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "app/Recording.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/app/AppSession.h"
#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int code = 0;
    std::string err;  // standard error
    std::string out;  // standard output
};

/// Runs `fletchway <args>` in this process as main would (the data directory
/// and seed first), with standard error and output captured.
RunResult Fletchway(std::vector<std::string> args) {
    args.insert(args.begin(), "fletchway");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppOptions options;
    RunResult r;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    r.code = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options);
    if (r.code < 0) {
        AppSession session(options.dataDir, options.seed);
        r.code = RunHeadless(options);
    }
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

/// Replaces word `word` (0: the line's first) of the first line from `from`
/// on that starts with prefix.
void EditWord(std::string& text, const std::string& prefix, int word, const std::string& value, size_t from = 0) {
    size_t at = text.find("\n" + prefix, from);
    ASSERT_NE(at, std::string::npos) << prefix;
    ++at;
    for (int i = 0; i < word; ++i) at = text.find(' ', at) + 1;
    text.replace(at, text.find_first_of(" \n", at) - at, value);
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

/// A short run of the bot on level 1, recorded: the shared fixture.
class RecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        const RunResult r = Fletchway({"--headless", "--autoplay", "--frames", "400", "--seed", "3", "--data-dir",
                                 *dir / "data", "--record", *dir / "run.fwrec"});
        ASSERT_EQ(r.code, 0) << r.err;
        text = new std::string(FileSystem::ReadAllText(*dir / "run.fwrec").value_or(""));
    }
    static void TearDownTestSuite() {
        delete dir;
        delete text;
    }
    /// The recording with text edited by edit, written beside it; its path.
    static std::string Edited(const std::string& name, const std::function<void(std::string&)>& edit) {
        std::string copy = *text;
        edit(copy);
        const std::string path = *dir / name;
        FileSystem::ReplaceAllText(path, copy);
        return path;
    }

    static inline TempDir* dir = nullptr;
    static inline std::string* text = nullptr;
};

}  // namespace

// Played back in a fresh run (its seed, progress and pointer), every frame's
// digest matches, and the run exits 0; the bot's taps and steering came
// through the pointer alone.
TEST_F(RecordingTest, ReplayOfARecordedRunMatchesEveryFrame) {
    Recording rec;
    std::string error;
    ASSERT_TRUE(Recording::Parse(*text, rec, error)) << error;
    EXPECT_EQ(rec.frames, 400);
    EXPECT_EQ(rec.seed, 3u);
    EXPECT_EQ(rec.checkpoints.size(), 400u);
    EXPECT_FALSE(rec.progress.has_value());  // a fresh data directory
    EXPECT_GT(rec.pointers.size(), 4u);
    EXPECT_LT(rec.pointers.size(), 400u);  // only frames whose pointer changed
    EXPECT_EQ(rec.checkpoints.back().digest.values[0], "game");  // the tap started the round

    const RunResult r = Fletchway({"--headless", "--replay", *dir / "run.fwrec"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("all 400 frames match"), std::string::npos) << r.err;
}

// A state that differs names the first frame and field where it does, and
// the run exits 1: a digest edited, or the pointer moved (the archer then
// runs elsewhere from that frame on).
TEST_F(RecordingTest, AMismatchNamesTheFirstFrameAndField) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        std::string expected;
    };
    const Case cases[] = {
        // d <frame> <screen> <level> <money> ...
        {"money of frame 250", [](std::string& t) { EditWord(t, "d 250 ", 4, "99999"); },
         "frame 250: 'money' differs: recorded 99999, now "},
        // p <frame> <pressed> <edges> <reported> <x> <y>: the finger on the
        // stick after frame 200 pushed far to the right
        {"a pointer held to the side", [](std::string& t) { EditWord(t, "p ", 5, "380", t.find("\nd 200 ")); },
         "'archer.x' differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Fletchway({"--headless", "--replay", Edited("edited.fwrec", c.edit)});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

// A broken file, or one from another build, is refused with one line on
// standard error and exit code 2, before anything runs.
TEST_F(RecordingTest, BrokenOrForeignRecordingsAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", [](std::string& t) { t.clear(); }, "empty file"},
        {"not a recording", [](std::string& t) { t = "{\"level\":3}\n"; }, "not a Fletchway recording"},
        {"a later format", [](std::string& t) { t.replace(0, t.find('\n'), "fletchway-recording 2"); },
         "format version '2'"},
        {"another build", [](std::string& t) {
             const size_t at = t.find("\nbuild ") + 7;
             t.replace(at, t.find('\n', at) - at, "fletchway-0.1 Clang-18 arm64 Debug");
         },
         "recorded by another build"},
        {"cut short", [](std::string& t) { t.resize(t.size() / 2); }, "line "},
        {"frames out of order", [](std::string& t) {
             const size_t at = t.find("\nd 5 ");
             t.replace(at, 5, "\nd 3 ");
         },
         "digest frames out of order"},
        {"a frame past the end", [](std::string& t) {
             const size_t at = t.rfind("\nd 399 ");
             t.replace(at, 7, "\nd 400 ");
         },
         "bad frame number"},
        {"a pointer of 9 edges", [](std::string& t) {
             const size_t at = t.find("\np ");
             const size_t edges = t.find(' ', t.find(' ', at + 3) + 1);
             t[edges + 1] = '9';
         },
         "bad pointer"},
        {"a progress record longer than the file", [](std::string& t) {
             const size_t at = t.find("\nprogress ") + 10;
             t.replace(at, t.find('\n', at) - at, "99999999");
         },
         "bad progress size"},
        {"a missing end", [](std::string& t) { t.resize(t.rfind("end\n")); }, "no 'end'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Fletchway({"--headless", "--replay", Edited("broken.fwrec", c.edit)});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    const RunResult missing = Fletchway({"--headless", "--replay", *dir / "no-such.fwrec"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

// The starting progress record travels in the recording: a run recorded on
// a stored level 2 with money replays on level 2 with that money, in a data
// directory of its own (the player's progress file is left as it was).
TEST(RecordingProgressTest, TheStartingProgressRecordIsReplayedAndThePlayersIsUntouched) {
    TempDir dir;
    const std::string stored = R"({"level":2,"money":70})";
    FileSystem::CreateDirectories(dir / "data/data");
    FileSystem::ReplaceAllText(dir / "data/data/USER_DATA.json", stored);
    const RunResult rec =
        Fletchway({"--headless", "--frames", "60", "--seed", "5", "--data-dir", dir / "data", "--record", dir / "r.fwrec"});
    ASSERT_EQ(rec.code, 0) << rec.err;
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::Load(dir / "r.fwrec", r, error)) << error;
    EXPECT_EQ(r.progress.value_or("<none>"), stored);
    EXPECT_EQ(r.checkpoints.back().digest.values[1], "2");   // level
    EXPECT_EQ(r.checkpoints.back().digest.values[2], "70");  // money

    const std::string after = FileSystem::ReadAllText(dir / "data/data/USER_DATA.json").value_or("");
    const RunResult replay = Fletchway({"--headless", "--replay", dir / "r.fwrec"});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(FileSystem::ReadAllText(dir / "data/data/USER_DATA.json").value_or(""), after);
}

// --report writes one line per finished round, as the balance report reads
// it; --until-level stops after the round that takes the level there.
TEST(RoundReportTest, ReportsEachRoundAndStopsAtTheLevelAsked) {
    TempDir dir;
    const RunResult r = Fletchway({"--headless", "--autoplay", "--frames", "6000", "--seed", "1", "--data-dir", dir.path(),
                             "--report", "--until-level", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(Lines(r.out), 1) << r.out;
    EXPECT_EQ(r.out.rfind("round level=1 attempt=1 result=win seconds=", 0), 0u) << r.out;
    int moneyStart = -1, moneyEnd = -1;
    const size_t at = r.out.find("money_start=");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "money_start=%d money_end=%d", &moneyStart, &moneyEnd), 2);
    EXPECT_EQ(moneyStart, 0);
    EXPECT_GT(moneyEnd, 0);  // the chest paid
    const std::string progress = FileSystem::ReadAllText(dir / "data/USER_DATA.json").value_or("");
    EXPECT_NE(progress.find(R"("level":2,)"), std::string::npos) << progress;
}

// The new options' mistakes stop the program with one line and exit code 2.
TEST(RecordingOptionsTest, BadCombinationsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--headless", "--autoplay", "--bot-skill", "1.5"}, "--bot-skill: '1.5' is not a number from 0 to 1"},
        {{"--headless", "--autoplay", "--bot-skill", "x"}, "is not a number from 0 to 1"},
        {{"--headless", "--bot-skill", "0.5"}, "--bot-skill needs --autoplay"},
        {{"--replay", "a", "--record", "b"}, "needs --headless"},
        {{"--headless", "--replay", "a", "--autoplay"}, "leave out --autoplay"},
        {{"--headless", "--replay", "a", "--seed", "3"}, "leave out --seed"},
        {{"--report"}, "need --headless"},
    };
    for (const Case& c : cases) {
        AppOptions options;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "fletchway");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        EXPECT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options), 2) << c.expected;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}
