#pragma once
#include <functional>
#include <string>

#include "engine/input/Input.h"

class Scene;

/// The desktop window: GLFW with a GLES 3 context, mouse as the primary
/// pointer, keyboard keys, vsync and a frame-rate cap, F12 screenshots. While
/// the window is minimised the game does not run.
struct DesktopSettings {
    /// Window size in screen units (the framebuffer may be larger on
    /// high-DPI screens).
    int width = 390;
    int height = 844;
    std::string title = "Fletchway";
    /// Frames to run; 0 until the window closes or the game quits.
    int frames = 0;
    /// Where F12 screenshots go.
    std::string screenshotDir = ".";
    /// Also take a screenshot after this many frames (0: only on F12).
    int screenshotAtFrame = 0;
    /// Called once the window and its GL context are up (e.g. to open sound).
    std::function<void()> onOpen;
    /// Called before each frame's step with the measured frame time (s);
    /// returns the time to step (a replay hands out the recorded one).
    std::function<float(float measured)> beforeStep;
    /// Called after each frame's step; a result of 0 or more ends the run
    /// with that exit code.
    std::function<int()> afterStep;
    /// Called when a key goes down (a recording toggled by F9).
    std::function<void(KeyCode key)> onKeyDown;
};

struct DesktopShell {
    /// Runs scene in a window until it closes; returns the exit code (1
    /// with a clear log line when no window can be opened, e.g. without a
    /// display).
    static int Run(Scene& scene, const DesktopSettings& settings);
};
