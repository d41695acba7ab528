#include "platform/desktop/DesktopShell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Time.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Transform.h"
#include "render/ImageIO.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

/// A private virtual X display for one test: Xvfb picks a free display
/// number itself (-displayfd), so parallel runs do not collide.
class VirtualDisplay {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "600x1000x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0) return false;
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof(buf) - 1);
        close(fds[0]);
        if (n <= 0) return false;
        _display = ":" + std::string(buf, static_cast<size_t>(n)).substr(0, std::string(buf).find('\n'));
        return true;
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

class DesktopWindowTest : public SceneFixture {};

TEST_F(DesktopWindowTest, WindowDrawsTheSceneAtThePortraitSize) {
    VirtualDisplay x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb not available (scripts/setup.sh installs xvfb)";
    setenv("DISPLAY", x.display().c_str(), 1);

    GameObject* cam = Create("cam");
    cam->transform()->SetPosition(Vector3(0, 0, -5));
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1);
    Create("box")->AddComponent<MeshRenderer>()->material = Material{Color::red(), Color::black(), true, false};

    const std::string dir = testing::TempDir() + "fw_window_shots";
    fs::remove_all(dir);
    // The window runs in a child process that leaves without exit handlers:
    // the X and GL driver libraries keep small allocations to the end of a
    // process, which the leak checker of sanitizer builds would blame on us.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DesktopSettings settings;
        settings.frames = 6;
        settings.screenshotAtFrame = 4;
        settings.screenshotDir = dir;
        bool opened = false;
        settings.onOpen = [&] { opened = true; };
        int code = DesktopShell::Run(*scene, settings);
        if (code != 0) _exit(10 + code);
        if (!opened) _exit(20);
        if (Time::frameCount != 6) _exit(21);
        if (Screen::width != 390 || Screen::height != 844) _exit(22);  // the portrait default
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    unsetenv("DISPLAY");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10+: Run failed, 20: never opened, 21: frame count, 22: size";

    ASSERT_TRUE(fs::is_directory(dir));
    std::string shot;
    for (auto& e : fs::directory_iterator(dir)) shot = e.path().string();
    ImageData img = ImageIO::ReadPng(shot);
    ASSERT_EQ(img.width, 390);
    ASSERT_EQ(img.height, 844);
    const uint8_t* mid = &img.pixels[(static_cast<size_t>(422) * 390 + 195) * 4];
    EXPECT_GT(mid[0], 200);  // the unlit red box in the middle
    EXPECT_LT(mid[2], 50);
    EXPECT_GT(img.pixels[2], 200);  // blue background in the corner
}

}  // namespace
