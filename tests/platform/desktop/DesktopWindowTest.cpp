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

/// A private virtual X display for one test, on a display number of its
/// own (derived from the process id, the next one tried when taken), ready
/// once its socket is there. Xvfb's -displayfd mode is avoided: under load
/// it sometimes failed to report the number and died.
class VirtualDisplay {
public:
    bool Start() {
        for (int attempt = 0; attempt < 8; ++attempt) {
            int number = 100 + static_cast<int>((getpid() * 7 + attempt * 13) % 800);
            std::string name = ":" + std::to_string(number);
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            _pid = fork();
            if (_pid < 0) return false;
            if (_pid == 0) {
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "600x1000x24", "-nolisten", "tcp", "-noreset",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            // up to 10 s for the server to listen
            for (int i = 0; i < 1000; ++i) {
                int status = 0;
                if (waitpid(_pid, &status, WNOHANG) == _pid) {
                    _pid = -1;
                    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return false;  // no Xvfb at all
                    break;                                                            // taken: next number
                }
                if (fs::exists(socket)) {
                    _display = name;
                    return true;
                }
                usleep(10000);
            }
            Stop();
        }
        return false;
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& display() const { return _display; }

private:
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }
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

    const std::string dir = testing::TempDir() + "fw_window_shots_" + std::to_string(getpid());
    fs::remove_all(dir);
    // The window runs in a child process that leaves without exit handlers:
    // the X and GL driver libraries keep small allocations to the end of a
    // process, which the leak checker of sanitizer builds would blame on us.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // one step per frame, however long the first frames of the window take
        Time::maximumStepTime = 0.0f;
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
