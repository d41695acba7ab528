#pragma once
#include <functional>
#include <memory>

class Scene;

/// The browser shell: a WebGL 2 context on the page's canvas, its drawing
/// buffer sized by the device pixel ratio up to a render scale cap (the
/// browser stretches it over the canvas's box), touch and mouse as the
/// primary pointer, keys, and the browser's animation-frame loop. A hidden
/// page pauses the game until the player taps the page's pause screen.
struct WebSettings {
    /// CSS selector of the page's canvas.
    const char* canvas = "#canvas";
    /// Called once the GL context is up (e.g. to open sound).
    std::function<void()> onOpen;
    /// Called after every drawn frame (e.g. to publish state to the page).
    std::function<void()> afterFrame;
    /// Called when the page is hidden and the game pauses (e.g. to save).
    std::function<void()> onPause;
    /// Drawing-buffer pixels per CSS pixel at most: a phone's 3 device
    /// pixels per CSS pixel cost nine times the fill of one; the page's
    /// ?scale=N (0.5 to 4) replaces it.
    float maxRenderScale = kDefaultMaxRenderScale;
    static constexpr float kDefaultMaxRenderScale = 1.5f;
};

struct WebShell {
    /// Takes the scene and hands the frames to the browser; returns at once
    /// (true) while the browser goes on calling them, or false (logged) when
    /// the page has no WebGL 2. The scene lives until the page closes or the
    /// game quits.
    static bool Start(std::unique_ptr<Scene> scene, WebSettings settings);

    /// Time spent in the last frames, in milliseconds: stepping the scene
    /// and handing its drawing to WebGL, with the GPU's work when the page
    /// asks ?timing=finish (averaged over about a second; the browser's
    /// timer is coarse, the average is not).
    struct FrameTimes {
        double stepMs = 0.0;
        double renderMs = 0.0;
        /// Frames stepped since the start.
        long frames = 0;
        /// Drawing-buffer pixels per CSS pixel in use.
        float renderScale = 1.0f;
        /// Whether the game waits for a tap after the page was hidden.
        bool paused = false;
    };
    static FrameTimes frameTimes();
};
