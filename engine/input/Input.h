#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vector3.h"

/// Keys the game and its debug tools read.
enum class KeyCode : int {
    None = 0,
    Space, Return, Escape, Backspace, Tab,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, LeftControl,
    Count
};

/// The primary pointer (first touch on a phone, left mouse button on a
/// desktop) and the keyboard. The platform (or a test script) writes the
/// raw state; BeginFrame turns it into this frame's edges.
struct Input {
    // ---- read by the game ----
    /// Went down during this frame.
    static bool GetMouseButtonDown(int button);
    /// Held during this frame.
    static bool GetMouseButton(int button);
    /// Went up during this frame.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in screen pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // ---- written by the platform or a test ----
    /// Raw pointer state; a press and a release within one frame still count
    /// as a down and an up in the next frame. A release and a new press
    /// within one frame count as an up in the next frame and a down in the
    /// one after: each frame has at most one press and one release, in the
    /// order they came.
    static void SetPointer(bool pressed, Vector2 positionPixels);
    static void SetPointerPosition(Vector2 positionPixels);
    static void SetKey(KeyCode key, bool pressed);
    /// Computes this frame's down/up edges from the raw state; called once
    /// at the start of each frame.
    static void BeginFrame();
    /// Clears everything (tests, scene restart).
    static void Reset();

    /// The raw pointer between frames: what the platform wrote since the
    /// last frame and what that frame left. A recording saves it before each
    /// frame and a replay puts it back, so the frame sees the same edges.
    struct RawPointer {
        bool pressed = false;
        /// Presses and releases not yet handed to a frame (0..8).
        int edgesPending = 0;
        /// Pressed as the frames were last told.
        bool reported = false;
        Vector2 position;
        bool operator==(const RawPointer& o) const {
            return pressed == o.pressed && edgesPending == o.edgesPending && reported == o.reported &&
                   position.x == o.position.x && position.y == o.position.y;
        }
        bool operator!=(const RawPointer& o) const { return !(*this == o); }
    };
    static RawPointer GetRawPointer();
    /// Replaces the raw pointer (edgesPending is kept within 0..8).
    static void SetRawPointer(const RawPointer& pointer);
};
