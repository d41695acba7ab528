/*
 * Exercises what happens before the first frame: reading the command line, loading the main scene
 * and checking an assets folder. The option tests build an argv from strings and read the outcome
 * from ParseAppOptions' result: -1 when the options parsed, 2 when an argument was refused. The
 * other tests depend on one piece of global state, the directory given to Resources::SetAssetsDir,
 * so each sets it before booting, looking up or checking anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AssetCheck.h"
#include "app/HeadlessRunner.h"
#include "engine/data/Resources.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

class BootTest : public SceneFixture {
protected:
    void TearDown() override {
        // The directory is static state that outlives a test; left alone, the next test in this
        // process would start with this one's folder.
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
        SceneFixture::TearDown();
    }
    static std::string Dir(const char* rel) { return std::string(FW_SOURCE_DIR) + "/" + rel; }
};

TEST_F(BootTest, AssetsOptionsParse) {
    std::vector<std::string> args{"fletchway", "--assets", "/tmp/x", "--check-assets"};
    std::vector<char*> argv;
    // The pointers refer into the strings of args, so the loop must take references, and args must
    // not grow or go away while argv is in use.
    for (auto& a : args) argv.push_back(a.data());
    AppOptions o;
    // --check-assets is only recorded here; parsing still returns -1 and leaves the check to the
    // caller.
    EXPECT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o), -1);
    EXPECT_EQ(o.assetsDir, "/tmp/x");
    EXPECT_TRUE(o.checkAssets);
}

TEST_F(BootTest, BadArgumentsStopWithOneLineAndStatus2) {
    struct Case {
        std::vector<std::string> args;
        const char* message;  // the one line on standard error
    };
    // Values come both as a separate word and after '='. 99999999999 is all digits but above
    // 2147483647, so it gets the "too large" message, not the "whole number" one.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
        {{"--frames", "-5"}, "--frames: '-5' is not a whole number"},
        {{"--frames=2.5"}, "--frames: '2.5' is not a whole number"},
        {{"--frames", "99999999999"}, "--frames: '99999999999' is too large (at most 2147483647)"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--capture", "out", "--every", "0"}, "--every must be at least 1"},
        {{"--every", "5"}, "--every needs --capture DIR"},
        {{"--vfx-filter", "Fire"}, "--vfx-filter needs --vfx-gallery"},
        {{"--headless", "--fast"}, "unknown option '--fast'"},
        {{"frames"}, "unexpected argument 'frames'"},
        {{"--frames"}, "--frames: 1 required N missing"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"fletchway"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        AppOptions o;
        // gtest allows one capture of a stream at a time, so each round must end its own before
        // the next begins.
        testing::internal::CaptureStderr();
        int code = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.message;
        // Compares the whole text, so a second line or a missing newline fails too.
        EXPECT_EQ(err, std::string(c.message) + "\n");
    }
}

TEST_F(BootTest, GoodNumbersParse) {
    // Edge values that must be accepted: zero frames, the largest 64-bit unsigned seed (2^64 - 1,
    // which a signed type could not hold) and a leading plus sign.
    std::vector<std::string> args{"fletchway", "--frames", "0",     "--seed", "18446744073709551615",
                                  "--capture", "out",     "--every", "+7"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppOptions o;
    ASSERT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o), -1);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.captureEvery, 7);
}

TEST_F(BootTest, MainSceneBootsIntoTheLiveScene) {
    Resources::SetAssetsDir(Dir("tests/app/assets"));
    ASSERT_TRUE(BootMainScene(*scene));
    // Asserted, not expected, because the next line indexes the first root.
    ASSERT_EQ(scene->roots().size(), 1u);
    GameObject* main = scene->roots()[0];
    EXPECT_EQ(main->name, "Main");
    EXPECT_EQ(main->transform()->Find("Camera")->position(), Vector3(0, 5, -10));
    EXPECT_FALSE(main->transform()->Find("UI")->gameObject()->activeSelf());
}

TEST_F(BootTest, MissingMainSceneIsReported) {
    std::string dir = Dir("tests/app");
    Resources::SetAssetsDir(dir);
    EXPECT_FALSE(BootMainScene(*scene));
    // A failed boot must leave nothing behind in the live scene.
    EXPECT_TRUE(scene->roots().empty());
    EXPECT_TRUE(log->Contains("The main scene could not be loaded ('scenes/Main' in " + dir + ")"));
}

TEST_F(BootTest, DefaultAssetsFolderHasTheMainScene) {
    Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    EXPECT_TRUE(Resources::Exists("scenes/Main")) << Resources::AssetsDir();
}

TEST_F(BootTest, AssetCheckExitCodes) {
    // the game's own assets are clean (the CI check), a folder of bad inputs is not
    Resources::SetAssetsDir(Dir("assets"));
    EXPECT_EQ(RunAssetCheck(), 0);
    Resources::SetAssetsDir(Dir("tests/engine/data/assets/bad"));
    EXPECT_EQ(RunAssetCheck(), 1);
}

TEST_F(BootTest, AssetCheckReportsAFolderWithoutTheMainScene) {
    // every file of this folder is sound, but the game cannot start from it
    Resources::SetAssetsDir(Dir("tests/engine/rendering/assets"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunAssetCheck(), 1);
    std::string out = testing::internal::GetCapturedStdout();
    // Only the first line is compared; without a newline, find gives npos and substr returns the
    // whole text.
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "scenes/Main.json: $: the main scene is missing: the game cannot start from this folder");
}

// A copy of the game's assets with one level deleted, one cut short and one
// without its controller: each number is reported, the rest are not.
TEST_F(BootTest, AssetCheckReportsEachMissingOrBrokenLevel) {
    TempDir dir;
    const std::filesystem::path copy = std::filesystem::path(dir.path()) / "assets";
    // Without the recursive option the subfolders, Levels among them, would not be copied.
    std::filesystem::copy(Dir("assets"), copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "Levels/Level_7.json");
    // Opening the stream truncates the copied file, and the temporary closes at the end of the
    // statement, so the text is on disk before the check reads it.
    std::ofstream(copy / "Levels/Level_12.json") << "{\"name\": \"Level_12\", \"compo";
    std::ofstream(copy / "Levels/Level_15.json") << R"({"name": "Level_15", "children": []})";
    Resources::SetAssetsDir(copy.string());
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunAssetCheck(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const char* expected[] = {
        "Levels/Level_7.json: $: level 7 has no template (the game would send a player of level 7 back to level 1)",
        "Levels/Level_12.json: $: level 12 cannot be loaded (the game would send a player of level 12 back to level 1)",
        "Levels/Level_15.json: $.components: level 15 has no LevelController on its root",
    };
    for (const char* line : expected) EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
    // The trailing space keeps numbers apart: "level 1 " matches neither "level 12 has" nor the
    // "back to level 1)" that ends two of the expected lines.
    for (int n : {1, 6, 8, 11, 13, 21})
        EXPECT_EQ(out.find("level " + std::to_string(n) + " "), std::string::npos) << n;
}

}  // namespace
