#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AssetCheck.h"
#include "app/HeadlessRunner.h"
#include "engine/data/Resources.h"
#include "tests/support/SceneFixture.h"

namespace {

class BootTest : public SceneFixture {
protected:
    void TearDown() override {
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
        SceneFixture::TearDown();
    }
    static std::string Dir(const char* rel) { return std::string(FW_SOURCE_DIR) + "/" + rel; }
};

TEST_F(BootTest, AssetsOptionsParse) {
    std::vector<std::string> args{"fletchway", "--assets", "/tmp/x", "--check-assets"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppOptions o;
    EXPECT_EQ(ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o), -1);
    EXPECT_EQ(o.assetsDir, "/tmp/x");
    EXPECT_TRUE(o.checkAssets);
}

TEST_F(BootTest, MainSceneBootsIntoTheLiveScene) {
    Resources::SetAssetsDir(Dir("tests/app/assets"));
    ASSERT_TRUE(BootMainScene(*scene));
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

}  // namespace
