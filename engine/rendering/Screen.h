#pragma once

/// The drawable surface the platform presents, in pixels. The shell writes
/// it every frame (window framebuffer, capture target); game code reads it.
struct Screen {
    static inline int width = 390;
    static inline int height = 844;
    /// Pixels per window unit (2 or 3 on phones and high-DPI desktops).
    static inline float dpiScale = 1.0f;
};
