#include "engine/storage/FileSystem.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    return out;
}

struct FileSystemTest : ::testing::Test {
    void TearDown() override {
        FileSystem::SetFaultHook(nullptr);
        FileSystem::SetAfterReplaceHook(nullptr);
        FileSystem::ClearWriteRefusals();
    }
    TempDir dir;
};
}  // namespace

TEST_F(FileSystemTest, ReplaceWritesNewFileAndOverwritesOld) {
    std::string file = dir / "a.json";
    ASSERT_TRUE(FileSystem::ReplaceAllText(file, "first"));
    EXPECT_EQ(FileSystem::ReadAllText(file).value_or("?"), "first");
    ASSERT_TRUE(FileSystem::ReplaceAllText(file, "second, longer"));
    EXPECT_EQ(FileSystem::ReadAllText(file).value_or("?"), "second, longer");
    ASSERT_TRUE(FileSystem::ReplaceAllText(file, ""));
    EXPECT_EQ(FileSystem::ReadAllText(file).value_or("?"), "");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.json"});
}

// A crash can strike between any two steps. Up to the rename the file must
// still hold the old content; a step that fails leaves the old content,
// removes the temporary and reports failure.
TEST_F(FileSystemTest, FailureAtAnyStepBeforeRenameKeepsOldContentAndRemovesTemp) {
    using Step = FileSystem::ReplaceStep;
    const std::string file = dir / "USER_DATA.json";
    for (Step failing : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        WriteRaw(file, "old");
        std::vector<std::string> seenAtSteps;
        FileSystem::SetFaultHook([&](Step step, const std::string& temp) {
            // What a crash at this instant would leave behind.
            seenAtSteps.push_back(FileSystem::ReadAllText(file).value_or("<missing>"));
            return step == failing;
        });
        EXPECT_FALSE(FileSystem::ReplaceAllText(file, "new"));
        FileSystem::SetFaultHook(nullptr);
        EXPECT_EQ(FileSystem::ReadAllText(file).value_or("<missing>"), "old");
        for (auto& s : seenAtSteps) EXPECT_EQ(s, "old");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"USER_DATA.json"});
    }
}

TEST_F(FileSystemTest, AfterRenameTheFileHoldsTheNewContent) {
    const std::string file = dir / "f.json";
    WriteRaw(file, "old");
    std::string atDirectorySync;
    FileSystem::SetFaultHook([&](FileSystem::ReplaceStep step, const std::string&) {
        if (step == FileSystem::ReplaceStep::SyncDirectory)
            atDirectorySync = FileSystem::ReadAllText(file).value_or("<missing>");
        return false;
    });
    EXPECT_TRUE(FileSystem::ReplaceAllText(file, "new"));
    EXPECT_EQ(atDirectorySync, "new");
}

// The after-replace hook hears of every replace that put the new content in
// place (the web build copies the stored files to the browser's database
// then), content already readable, and of no other.
TEST_F(FileSystemTest, AfterReplaceHookRunsOnceTheNewContentIsInPlace) {
    using Step = FileSystem::ReplaceStep;
    struct Case {
        const char* name;
        std::optional<Step> failing;
        bool result;
        bool hookRuns;
    };
    const Case cases[] = {
        {"success", std::nullopt, true, true},
        {"open fails", Step::Open, false, false},
        {"write fails", Step::Write, false, false},
        {"sync fails", Step::Sync, false, false},
        {"rename fails", Step::Rename, false, false},
        {"directory sync fails", Step::SyncDirectory, false, true},
    };
    const std::string file = dir / "prefs.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(file, "old");
        std::vector<std::string> heard;
        FileSystem::SetAfterReplaceHook([&](const std::string& path) {
            heard.push_back(path + "=" + FileSystem::ReadAllText(path).value_or("<missing>"));
        });
        FileSystem::SetFaultHook([&](Step step, const std::string&) { return c.failing && step == *c.failing; });
        EXPECT_EQ(FileSystem::ReplaceAllText(file, "new"), c.result);
        EXPECT_EQ(heard, c.hookRuns ? std::vector<std::string>{file + "=new"} : std::vector<std::string>{});
    }
    // a path that is a directory is refused before any step
    std::vector<std::string> heard;
    FileSystem::SetFaultHook(nullptr);
    FileSystem::SetAfterReplaceHook([&](const std::string& path) { heard.push_back(path); });
    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "sub"));
    EXPECT_FALSE(FileSystem::ReplaceAllText(dir / "sub", "x"));
    EXPECT_TRUE(heard.empty());
}

TEST_F(FileSystemTest, UnwritableLocationIsReportedAsFailure) {
    // A regular file where a directory should be: no user (not even root)
    // can create anything below it.
    const std::string blocker = dir / "blocker";
    WriteRaw(blocker, "x");
    EXPECT_FALSE(FileSystem::CreateDirectories(blocker + "/data"));
    EXPECT_FALSE(FileSystem::ReplaceAllText(blocker + "/data/f.json", "x"));
    EXPECT_FALSE(FileSystem::ReplaceAllText(blocker + "/f.json", "x"));
    // A directory in the file's place cannot be replaced by a file.
    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "sub/dir"));
    EXPECT_FALSE(FileSystem::ReplaceAllText(dir / "sub/dir", "x"));
    EXPECT_TRUE(FileSystem::DirectoryExists(dir / "sub/dir"));
    EXPECT_EQ(Entries(dir / "sub"), std::vector<std::string>{"dir"});
}

TEST_F(FileSystemTest, ReadOfMissingFileOrDirectoryIsEmpty) {
    EXPECT_FALSE(FileSystem::ReadAllText(dir / "none.json").has_value());
    EXPECT_FALSE(FileSystem::ReadAllText(dir.path()).has_value());
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryParent) {
    EXPECT_TRUE(FileSystem::CreateDirectories(dir / "a/b/c"));
    EXPECT_TRUE(FileSystem::DirectoryExists(dir / "a/b/c"));
    EXPECT_TRUE(FileSystem::CreateDirectories(dir / "a/b/c"));  // already there
}

// A process killed inside ReplaceAllText leaves its temporary behind; the
// next process clears those of dead processes and leaves a live one's.
TEST_F(FileSystemTest, StaleTemporariesOfDeadProcessesAreRemoved) {
    std::string file = dir / "USER_DATA.json";
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    int status = 0;
    ::waitpid(dead, &status, 0);
    const std::string deadTemp = file + ".tmp." + std::to_string(dead) + ".7";
    const std::string liveTemp = file + ".tmp." + std::to_string(::getppid()) + ".1";
    WriteRaw(deadTemp, "{\"level\":");
    WriteRaw(liveTemp, "{");
    WriteRaw(dir / "other.json.tmp.1.1", "not ours");

    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(file), 1);
    EXPECT_FALSE(FileSystem::FileExists(deadTemp));
    EXPECT_TRUE(FileSystem::FileExists(liveTemp));
    EXPECT_TRUE(FileSystem::FileExists(dir / "other.json.tmp.1.1"));
}

TEST_F(FileSystemTest, RepairLinesCutsATornTailOnly) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", ""},
        {"{\"a\":1}\n", "{\"a\":1}\n"},
        {"{\"a\":1}\n{\"b\":", "{\"a\":1}\n"},
        {"no newline at all", ""},
        {"one\ntwo\nthree", "one\ntwo\n"},
    };
    for (const Case& c : cases) {
        std::string file = dir / "events.jsonl";
        WriteRaw(file, c.before);
        EXPECT_TRUE(FileSystem::RepairLines(file)) << c.before;
        EXPECT_EQ(FileSystem::ReadAllText(file).value_or("?"), c.after) << c.before;
    }
    // a long tail, past one read buffer, back to a newline far from the end
    std::string longTail = "first\n" + std::string(5000, 'x');
    WriteRaw(dir / "long.jsonl", longTail);
    EXPECT_TRUE(FileSystem::RepairLines(dir / "long.jsonl"));
    EXPECT_EQ(FileSystem::ReadAllText(dir / "long.jsonl").value_or("?"), "first\n");
    EXPECT_TRUE(FileSystem::RepairLines(dir / "missing.jsonl"));
    EXPECT_FALSE(FileSystem::FileExists(dir / "missing.jsonl"));
}

TEST_F(FileSystemTest, FailuresSayWhy) {
    EXPECT_FALSE(FileSystem::ReplaceAllText(dir / "no-such-folder/a.json", "x"));
    EXPECT_EQ(FileSystem::LastError(), "No such file or directory");
    FileSystem::SetFaultHook([](FileSystem::ReplaceStep step, const std::string&) {
        return step == FileSystem::ReplaceStep::Write;
    });
    EXPECT_FALSE(FileSystem::ReplaceAllText(dir / "a.json", "x"));
    EXPECT_EQ(FileSystem::LastError(), "Input/output error");
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST_F(FileSystemTest, CreatingAFolderWhereAFileStandsSaysWhy) {
    WriteRaw(dir / "blocker", "x");
    EXPECT_FALSE(FileSystem::CreateDirectories(dir / "blocker"));
    EXPECT_EQ(FileSystem::LastError(), "Not a directory");
    EXPECT_FALSE(FileSystem::CreateDirectories(dir / "blocker/data"));
    EXPECT_EQ(FileSystem::LastError(), "Not a directory");
}

// A folder closed to writes: every kind of write there fails with the reason
// given and changes nothing; reads go on, and a neighbour whose name merely
// starts the same is not closed.
TEST_F(FileSystemTest, RefusedFolderIsNeverWrittenButStillRead) {
    const std::string closed = dir / "data", file = closed + "/USER_DATA.json";
    ASSERT_TRUE(FileSystem::CreateDirectories(closed));
    WriteRaw(file, "old");
    WriteRaw(closed + "/events.jsonl", "a\nb");
    FileSystem::RefuseWrites(closed, "the store cannot be trusted");
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"replace", [&] { return FileSystem::ReplaceAllText(file, "new"); }},
        {"append", [&] { return FileSystem::AppendAllText(closed + "/events.jsonl", "c\n"); }},
        {"repair", [&] { return FileSystem::RepairLines(closed + "/events.jsonl"); }},
        {"move", [&] { return FileSystem::Move(file, file + ".bad"); }},
        {"move in", [&] { return FileSystem::Move(dir / "outside", file); }},
        {"delete", [&] { return FileSystem::Delete(file); }},
        {"folder", [&] { return FileSystem::CreateDirectories(closed + "/sub"); }},
    };
    WriteRaw(dir / "outside", "outside");
    for (const auto& [name, write] : writes) {
        EXPECT_FALSE(write()) << name;
        EXPECT_EQ(FileSystem::LastError(), "the store cannot be trusted") << name;
    }
    EXPECT_EQ(FileSystem::ReadAllText(file).value_or("?"), "old");
    EXPECT_EQ(FileSystem::ReadAllText(closed + "/events.jsonl").value_or("?"), "a\nb");
    EXPECT_EQ(Entries(closed).size(), 2u);
    EXPECT_TRUE(FileSystem::FileExists(dir / "outside"));
    EXPECT_TRUE(FileSystem::ReplaceAllText(dir / "data2", "a neighbour"));

    FileSystem::ClearWriteRefusals();
    EXPECT_TRUE(FileSystem::ReplaceAllText(file, "new"));
}

// Broken files set aside take the first free kept name; once all are taken
// the last kept name is replaced, and no name past it is ever written.
TEST_F(FileSystemTest, SettingAsideNeverGoesPastTheLastKeptName) {
    const std::string file = dir / "USER_DATA.json";
    struct Case {
        int keep;
        std::vector<std::string> names;  // the kept names, in order
    };
    const Case cases[] = {
        {1, {"USER_DATA.json.bad"}},
        {0, {"USER_DATA.json.bad"}},  // keeps one all the same
        {3, {"USER_DATA.json.bad", "USER_DATA.json.bad.1", "USER_DATA.json.bad.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        for (const std::string& e : Entries(dir.path())) ::unlink((dir / e).c_str());
        for (size_t round = 0; round < c.names.size() + 3; ++round) {
            WriteRaw(file, "broken " + std::to_string(round));
            std::optional<std::string> aside = FileSystem::MoveAside(file, ".bad", c.keep);
            ASSERT_TRUE(aside.has_value()) << round;
            EXPECT_EQ(*aside, dir / c.names[std::min(round, c.names.size() - 1)]) << round;
        }
        std::vector<std::string> left = Entries(dir.path());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.names);
        for (size_t i = 0; i + 1 < c.names.size(); ++i)
            EXPECT_EQ(FileSystem::ReadAllText(dir / c.names[i]).value_or("?"), "broken " + std::to_string(i));
        EXPECT_EQ(FileSystem::ReadAllText(dir / c.names.back()).value_or("?"),
                  "broken " + std::to_string(c.names.size() + 2));
    }
}
