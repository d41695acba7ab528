#pragma once

/// Frame time, read by game code. The scene writes it; nothing else should.
struct Time {
    /// Scaled duration of this frame in seconds; inside FixedUpdate and the
    /// physics step it is the fixed step.
    static inline float deltaTime = 0.0f;
    /// Frame duration before time scaling.
    static inline float unscaledDeltaTime = 0.0f;
    /// Physics step in seconds (a scene setting; 1/60 by default).
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    /// Scaled seconds since the scene started.
    static inline float time = 0.0f;
    /// time in double precision; waits use it so that long runs stay exact.
    static inline double timeAsDouble = 0.0;
    static inline float unscaledTime = 0.0f;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline float timeScale = 1.0f;
    /// Steps begun since the scene started (the first is 1; a frame cut
    /// into steps counts each).
    static inline int frameCount = 0;
    /// Longest scaled frame the fixed-step loop catches up on (s).
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames longer than this (scaled, s) are run as several equal steps of
    /// about this length, so that play does not depend on the frame rate;
    /// 0 runs every frame as one step. Frame counts and "next frame" waits
    /// count steps.
    static inline float maximumStepTime = 1.0f / 60.0f;
    /// True while FixedUpdate and the physics step run.
    static inline bool inFixedTimeStep = false;

    /// Back to the start of a run, the scene's settings included (each live
    /// scene does this when it is made).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        fixedDeltaTime = 1.0f / 60.0f;
        time = unscaledTime = 0.0f;
        timeAsDouble = unscaledTimeAsDouble = 0.0;
        timeScale = 1.0f;
        frameCount = 0;
        maximumDeltaTime = 1.0f / 3.0f;
        maximumStepTime = 1.0f / 60.0f;
        inFixedTimeStep = false;
    }
};

/// Application-wide settings the platform shell honours.
struct Application {
    /// Frames per second the shell aims for; -1 lets the platform decide.
    static inline int targetFrameRate = -1;
    static inline bool isQuitting = false;
    static void Quit() { isQuitting = true; }
};

/// Display settings the platform shell honours.
struct QualitySettings {
    /// Vertical blanks per frame: 0 off, 1 every blank, -1 platform default.
    static inline int vSyncCount = 1;
};
