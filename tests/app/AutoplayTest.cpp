#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/support/TempDir.h"

namespace {
int Parse(std::vector<std::string> args, AppOptions& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), out);
}

/// Runs `fletchway --headless --autoplay` for frames frames; returns the log.
std::vector<std::string> Autoplay(const TempDir& dir, int frames) {
    AppOptions options;
    EXPECT_EQ(Parse({"fletchway", "--headless", "--autoplay", "--frames", std::to_string(frames), "--data-dir",
                     dir.path()},
                    options),
              -1);
    auto log = std::make_shared<MemoryLogSink>();
    Debug::SetConsoleEnabled(false);
    Debug::AddSink(log);
    Time::Reset();
    Input::Reset();
    PersistentData::SetPath(options.dataDir);
    InstallDesktopServices();
    EXPECT_EQ(RunHeadless(options), 0);
    Analytics::UseSink(nullptr);
    Analytics::ResetState();
    Haptics::SetBackend(nullptr);
    PersistentData::SetPath("");
    Debug::RemoveSink(log);
    Input::Reset();
    return log->lines;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}
}  // namespace

// The bot plays level 1 through the pointer alone: a tap on the start
// screen, the joystick along the path, taps at the chest until it is empty,
// then the win screen's button, and level 2 starts.
TEST(AutoplayTest, BotPlaysTheFirstLevelFromTapToStartToTheNextLevel) {
    TempDir dir;
    const std::vector<std::string> lines = Autoplay(dir, 1800);
    const std::string progress = FileSystem::ReadAllText(dir / "data/USER_DATA.json").value_or("<missing>");
    EXPECT_NE(progress.find(R"("level":2,)"), std::string::npos) << progress;
    EXPECT_NE(progress.find(R"("money":45,)"), std::string::npos) << progress;  // the level-1 chest's 9 + 8 + ... + 0
    const std::vector<std::string> phases = {"Autoplay: start screen", "Autoplay: running", "Autoplay: tapping the chest",
                                             "Autoplay: win screen"};
    auto at = lines.begin();
    for (const std::string& p : phases) {
        at = std::find(at, lines.end(), p);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << p;
    }
    EXPECT_EQ(Count(lines, "round_start 1 1"), 1);
    EXPECT_EQ(Count(lines, "round_end 1 1"), 1);
    EXPECT_EQ(Count(lines, "round_start 2 2"), 1);
}

TEST(AutoplayTest, NeedsTheHeadlessRun) {
    AppOptions options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Parse({"fletchway", "--autoplay"}, options), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--autoplay needs --headless"), std::string::npos);
}
