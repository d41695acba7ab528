#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/app/AppSession.h"
#include "tests/support/TempDir.h"

// What `fletchway --headless --frames N --data-dir D` does: the real main
// scene boots and leaves the default progress file in D/data.
TEST(HeadlessRunTest, BootsTheMainSceneAndWritesTheProgressFile) {
    TempDir dir;
    AppOptions options;
    ASSERT_EQ(ParseArgs({"fletchway", "--headless", "--frames", "30", "--data-dir", dir.path()}, options), -1);
    EXPECT_EQ(options.dataDir, dir.path());

    std::vector<std::string> lines;
    {
        AppSession session(options.dataDir, options.seed);
        EXPECT_EQ(RunHeadless(options), 0);
        lines = session.log->lines;
    }

    EXPECT_EQ(FileSystem::ReadAllText(dir / "data/USER_DATA.json").value_or("<missing>"),
              R"({"dataVersion":1,"level":1,"questionIndex":0,"questionIndexObstacle":0,"zone":1,"bestScore":0,)"
              R"("attempt":0,"money":0,"sound":true,"vibration":true,"countShown":1,"playerStartLevel":1})");
    EXPECT_TRUE(FileSystem::FileExists(dir / "analytics/standard_events.jsonl"));
    // A clean boot: the camera's snap behind the player once the level's
    // path is attached, then the end-of-run line.
    EXPECT_EQ(lines, (std::vector<std::string>{"ResetCamera()", "Headless run ended after 30 frames"}));
}
