/*
 * Opens a GLFW window with an OpenGL ES 3 context and drives the game from it, one loop pass per
 * frame. A pass polls events, whose callbacks feed Input and a WindowState on Run's stack, then
 * steps the scene, ends the audio frame, draws, takes a requested screenshot, swaps and sleeps out
 * the frame's period. The callbacks run inside GLFW's event calls on the loop's own thread, so the
 * state they share with it needs no lock. The renderer must be gone before the window, whose
 * context it draws with.
 */
#include "platform/desktop/DesktopShell.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "render/ImageIO.h"
#include "render/Renderer.h"

namespace {

// Reached from the callbacks through the window's user pointer, so it has to outlive the window's
// event handling. A screenshot request stays set until a frame has been drawn to take it from.
struct WindowState {
    bool screenshotRequested = false;
    const std::function<void(KeyCode)>* onKeyDown = nullptr;
};

// The three range checks rely on both key enumerations being consecutive there: GLFW_KEY_C is 2
// past GLFW_KEY_A and becomes KeyCode::A + 2. Keys not listed give None, which OnKey drops.
KeyCode MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key) {
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: return KeyCode::Return;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
        case GLFW_KEY_UP: return KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return KeyCode::DownArrow;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
        default: return KeyCode::None;
    }
}

/// Cursor position in framebuffer pixels, origin bottom-left.
Vector2 PointerPixels(GLFWwindow* w, double x, double y) {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // Window units become framebuffer pixels before y is flipped: with a window 400 high and a
    // framebuffer 800 high, y = 100 becomes 800 - 200 = 600. A window of zero size keeps a scale
    // of 1 instead of dividing by zero.
    float sx = ww > 0 ? static_cast<float>(fw) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(fh) / wh : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy};
}

void OnKey(GLFWwindow* w, int key, int, int action, int) {
    // A held key counts as one press; its repeats would otherwise call onKeyDown again and again.
    if (action == GLFW_REPEAT) return;
    KeyCode k = MapKey(key);
    if (k != KeyCode::None) Input::SetKey(k, action == GLFW_PRESS);
    auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    // F12 is also a mapped key, so the same press still reaches Input and onKeyDown.
    if (key == GLFW_KEY_F12 && action == GLFW_PRESS) state->screenshotRequested = true;
    // Both the pointer and the function are tested, because calling an empty std::function throws.
    if (k != KeyCode::None && action == GLFW_PRESS && state->onKeyDown && *state->onKeyDown) (*state->onKeyDown)(k);
}

void OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    // The button event carries no position, so the cursor is asked for.
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Input::SetPointer(action == GLFW_PRESS, PointerPixels(w, x, y));
}

void OnCursor(GLFWwindow* w, double x, double y) { Input::SetPointerPosition(PointerPixels(w, x, y)); }

void OnError(int code, const char* text) { Debug::Log(Format("GLFW error {0}: {1}", code, text ? text : "")); }

void WriteScreenshot(const std::string& dir, int width, int height) {
    // Runs between drawing and the swap, as the back buffer's content is undefined once swapped.
    glFinish();
    ImageData img;
    img.width = width;
    img.height = height;
    Renderer::ReadPixels(width, height, img.pixels);
    std::error_code ec;
    // The error_code overload does not throw when the directory cannot be made; the result of
    // WritePng decides whether a save is logged.
    std::filesystem::create_directories(dir, ec);
    std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof(name), "screenshot_%Y%m%d_%H%M%S", std::localtime(&now));
    // The frame count keeps two shots within the same second from sharing a name.
    std::string path = dir + "/" + name + "_" + std::to_string(Time::frameCount) + ".png";
    if (ImageIO::WritePng(path, img)) Debug::Log(Format("Screenshot saved to {0}", path));
}

}  // namespace

int DesktopShell::Run(Scene& scene, const DesktopSettings& settings) {
    // GLFW allows this before glfwInit, so errors of the start itself are logged too.
    glfwSetErrorCallback(OnError);
    if (!glfwInit()) {
        Debug::Log("Cannot open a window: no display available (run with --headless, or under xvfb-run)");
        return 1;
    }
    // Hints apply to windows created afterwards, so they all come before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (!window) {
        Debug::Log("Cannot open a window: no OpenGL ES 3 context on this display");
        glfwTerminate();
        return 1;
    }
    WindowState state;
    state.onKeyDown = &settings.onKeyDown;
    // Set before the key callback is installed, since OnKey uses the pointer without a null check.
    glfwSetWindowUserPointer(window, &state);
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, OnKey);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);

    int exitCode = 0;
    {
        Renderer renderer;
        if (!renderer.Init()) {
            Debug::Log("Cannot draw: the renderer does not start on this GL context");
            exitCode = 1;
        } else {
            Debug::Log(Format("Window open: {0} ({1})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                              reinterpret_cast<const char*>(glGetString(GL_VERSION))));
        }
        if (exitCode == 0 && settings.onOpen) settings.onOpen();
        using Clock = std::chrono::steady_clock;
        // Read after onOpen, so the time spent there does not count towards the frame pacing.
        auto last = Clock::now();
        auto deadline = last;
        // A value vSyncCount is not expected to hold, so the first pass sets the interval. Later
        // passes call GLFW only when the setting changes, and a negative setting becomes 1.
        int swapInterval = -2;
        for (int frame = 0; exitCode == 0 && (settings.frames == 0 || frame < settings.frames); ++frame) {
            glfwPollEvents();
            if (glfwWindowShouldClose(window) || Application::isQuitting) break;
            if (QualitySettings::vSyncCount != swapInterval) {
                swapInterval = QualitySettings::vSyncCount;
                glfwSwapInterval(swapInterval < 0 ? 1 : swapInterval);
            }
            int fw = 0, fh = 0, ww = 0, wh = 0;
            glfwGetFramebufferSize(window, &fw, &fh);
            glfwGetWindowSize(window, &ww, &wh);
            if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) || fw <= 0 || fh <= 0) {
                // minimised: the game waits (as a phone app does in the
                // background) and keeps its screen size; no frame is counted
                glfwWaitEventsTimeout(0.1);
                // Both clocks restart, so the time spent minimised becomes neither one huge step
                // nor a backlog of frames to catch up on.
                last = deadline = Clock::now();
                --frame;
                continue;
            }
            // Refreshed before the step, so the scene sees the size this frame will be drawn at,
            // even just after a resize.
            Screen::width = fw;
            Screen::height = fh;
            Screen::dpiScale = ww > 0 ? static_cast<float>(fw) / ww : 1.0f;

            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // The first frame has no earlier one to measure from, and a step of zero or less is
            // replaced as well.
            if (frame == 0 || dt <= 0.0f) dt = 1.0f / 60.0f;
            // The returned time replaces the measured one for both the scene and the audio, so a
            // replay drives the two alike.
            if (settings.beforeStep) dt = settings.beforeStep(dt);
            scene.Step(dt);
            if (settings.afterStep) {
                const int code = settings.afterStep();
                // Ends the run before drawing: this frame is not rendered, captured or swapped.
                // Negative results let the loop go on.
                if (code >= 0) {
                    exitCode = code;
                    break;
                }
            }
            Camera::SyncAudioListener();
            Audio::EndFrame(dt);

            // Framebuffer 0 is the window's own; an offscreen target left bound would otherwise
            // receive the frame.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            renderer.Render(&scene, fw, fh);
            // frame counts from 0, so a screenshotAtFrame of 1 fires in the pass where frame is 0.
            if (state.screenshotRequested || (settings.screenshotAtFrame > 0 && frame + 1 == settings.screenshotAtFrame)) {
                state.screenshotRequested = false;
                WriteScreenshot(settings.screenshotDir, fw, fh);
            }
            glfwSwapBuffers(window);

            // Cap the rate even where vsync is ignored (virtual displays).
            const int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            // The deadline moves by whole periods instead of restarting from now, so a sleep that
            // runs a little long shortens the next one and the average rate holds. At 60 frames
            // per second a period is about 16.7 ms, and a lag of more than four, about 67 ms,
            // resets the deadline.
            deadline += period;
            auto after = Clock::now();
            if (deadline > after) std::this_thread::sleep_until(deadline);
            else if (after - deadline > period * 4) deadline = after;  // far behind: do not try to catch up
        }
    }
    // The renderer's scope has closed by now, so its destructor ran while the context still
    // existed.
    glfwDestroyWindow(window);
    glfwTerminate();
    return exitCode;
}
