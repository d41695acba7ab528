#include "platform/headless/HeadlessCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "render/ImageIO.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

class HeadlessCaptureTest : public SceneFixture {
protected:
    std::string FreshDir(const char* name) {
        std::string dir = testing::TempDir() + name;
        // Files left by an earlier run would satisfy the exists checks, so the folder goes first.
        fs::remove_all(dir);
        return dir;
    }
};

// The same with the context made on a thread while the scene is built
// (prepared at the size opened, or at another one, which is put aside),
// or made by Open itself: the same frames.
TEST_F(HeadlessCaptureTest, AContextMadeWhileTheSceneIsBuiltDrawsTheSameFrames) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -5));
    cam->AddComponent<Camera>()->backgroundColor = Color(0.0f, 0.0f, 1.0f);
    Create("box")->AddComponent<MeshRenderer>()->material.color = Color::red();

    struct Case {
        const char* name;
        int preparedWidth, preparedHeight;  // 0: not prepared
    };
    std::vector<uint8_t> first;
    for (const Case& c : {Case{"opened", 0, 0}, Case{"prepared", 64, 96}, Case{"prepared_other_size", 32, 32}}) {
        SCOPED_TRACE(c.name);
        // a folder of its own: the other capture tests run beside this one
        const std::string dir = FreshDir("fw_capture_prepared") + "/" + c.name;  // made as needed
        HeadlessCapture capture;
        if (c.preparedWidth > 0) capture.Prepare(c.preparedWidth, c.preparedHeight);
        ASSERT_TRUE(capture.Open(dir, 1, 64, 96));
        StepFrames(1);
        ASSERT_TRUE(capture.AfterFrame(*scene));
        ASSERT_EQ(capture.framesWritten(), 1);
        const ImageData img = ImageIO::ReadPng(fs::directory_iterator(dir)->path().string());
        EXPECT_EQ(img.width, 64);
        if (first.empty()) first = img.pixels;
        EXPECT_EQ(img.pixels, first);
    }
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(HeadlessCaptureTest, WritesEveryKthFrameAsAPngOfTheRequestedSize) {
    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -5));
    cam->AddComponent<Camera>()->backgroundColor = Color(0.0f, 0.0f, 1.0f);
    Create("box")->AddComponent<MeshRenderer>()->material.color = Color::red();

    const std::string dir = FreshDir("fw_capture") + "/nested";  // made as needed
    HeadlessCapture capture;
    ASSERT_TRUE(capture.Open(dir, 3, 64, 96));
    for (int i = 0; i < 7; ++i) {
        StepFrames(1);
        capture.AfterFrame(*scene);
    }
    EXPECT_TRUE(fs::exists(dir + "/frame_000003.png"));
    EXPECT_TRUE(fs::exists(dir + "/frame_000006.png"));
    ImageData img = ImageIO::ReadPng(dir + "/frame_000006.png");
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 96);
    auto px = [&](int x, int y) { return &img.pixels[(static_cast<size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(px(0, 0)[2], 255);     // background in the corner
    EXPECT_GT(px(32, 48)[0], 50);    // the red box in the middle (ambient light only)
    EXPECT_LT(px(32, 48)[2], 20);
}

TEST_F(HeadlessCaptureTest, RefusesADirectoryThatCannotBeMade) {
    const std::string file = testing::TempDir() + "fw_capture_file";
    // The temporary stream closes at the semicolon, leaving a regular file where Open needs a
    // parent folder.
    std::ofstream(file) << "x";
    HeadlessCapture capture;
    EXPECT_FALSE(capture.Open(file + "/sub", 1, 32, 32));
    EXPECT_EQ(log->lines.size(), 1u);
    capture.AfterFrame(*scene);  // harmless when not open
    EXPECT_EQ(capture.framesWritten(), 0);
}

}  // namespace
