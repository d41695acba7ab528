// A data folder that fills up or turns read-only during play: the old
// progress file stays, one log line says why, play goes on with the
// progress in memory, and the next save after the trouble is gone succeeds.
// The folder is a tiny tmpfs where this process may mount one (root);
// elsewhere the storage layer's fault hook stands in for the full disk.
#include <sys/mount.h>

#include <cerrno>
#include <fstream>

#include "tests/game/GameFixture.h"
#include "game/core/GameData.h"

namespace {
class DiskFullTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        folder = dataDir / "data";
        FileSystem::CreateDirectories(folder);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }
    void TearDown() override {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        GameFixture::TearDown();
    }

    GameData* Boot() {
        GameObject* go = Create("GameData");
        go->SetActive(false);
        auto* data = go->AddComponent<GameData>();
        go->SetActive(true);
        return data;
    }

    /// Makes saving fail: fills the tmpfs, or injects a failed write.
    void FillDisk() {
        if (!mounted) {
            FileSystem::SetFaultHook(
                [](FileSystem::ReplaceStep step, const std::string&) { return step == FileSystem::ReplaceStep::Write; });
            return;
        }
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void FreeDisk() {
        FileSystem::SetFaultHook(nullptr);
        FileSystem::Delete(folder + "/filler");
    }
    bool SetReadOnly(bool readOnly) {
        if (!mounted) return false;
        return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=64k") == 0;
    }
    size_t LinesWith(const std::string& text) const {
        size_t n = 0;
        for (auto& line : log->lines) n += line.find(text) != std::string::npos;
        return n;
    }

    std::string folder;
    bool mounted = false;
};
}  // namespace

TEST_F(DiskFullTest, FullDiskKeepsTheOldFileAndTheNextSaveSucceeds) {
    GameData* data = Boot();
    data->SetMoney(50);
    ASSERT_NE(ReadUserDataFile().find(R"("money":50)"), std::string::npos);

    FillDisk();
    data->SetMoney(60);
    data->SetLevel(2);
    EXPECT_NE(ReadUserDataFile().find(R"("money":50)"), std::string::npos) << "the old file must stay";
    EXPECT_EQ(data->Money(), 60) << "play goes on with the progress in memory";
    ASSERT_EQ(LinesWith("could not write"), 1u);
    EXPECT_EQ(LinesWith(mounted ? "No space left on device" : "Input/output error"), 1u);
    StepFrames(3);

    FreeDisk();
    data->SetMoney(70);
    EXPECT_NE(ReadUserDataFile().find(R"("level":2)"), std::string::npos);
    EXPECT_NE(ReadUserDataFile().find(R"("money":70)"), std::string::npos);
    // no temporary of the failed saves is left behind
    EXPECT_FALSE(FileSystem::ReadAllText(folder + "/filler").has_value());
}

TEST_F(DiskFullTest, ReadOnlyFolderKeepsTheOldFileAndTheNextSaveSucceeds) {
    GameData* data = Boot();
    data->SetMoney(5);
    if (!SetReadOnly(true)) GTEST_SKIP() << "no tmpfs of our own to turn read-only here";
    data->SetMoney(6);
    EXPECT_NE(ReadUserDataFile().find(R"("money":5)"), std::string::npos);
    EXPECT_EQ(LinesWith("Read-only file system"), 1u);
    ASSERT_TRUE(SetReadOnly(false));
    data->SetMoney(7);
    EXPECT_NE(ReadUserDataFile().find(R"("money":7)"), std::string::npos);
}
