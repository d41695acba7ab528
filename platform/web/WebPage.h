#pragma once
#include "engine/math/Vector3.h"

/// What the page's scripts can read of the running game, under
/// window.__game (the phone page's tests and tools read it).
struct WebGameState {
    int level = 0;
    int money = 0;
    /// The level the archer starts a run at (bought on the start screen).
    int startLevel = 0;
    /// Name of the screen in front ("start", "game", "win", "lose", ...).
    const char* screen = "none";
    bool transition = false;
    /// How the player steers now ("slide", "joystick", "tap", "circular").
    const char* control = "none";
    /// The game stands still (the settings panel open, the phone held sideways).
    bool held = false;
    bool hasArcher = false;
    bool archerDead = false;
    /// World position of the archer, and its position in the frame of the
    /// point that travels the path (x: to the right of the path).
    Vector3 archer;
    Vector3 archerOnPath;
};

struct WebPage {
    /// Tells the player on the page that the game cannot start, and why.
    static void ReportStartFailure(const char* text);
    /// Writes state, the frame count, the shell's frame times and render scale, the sound's
    /// state ("running", "suspended", "none") and the stored files' syncs
    /// into window.__game.
    static void Publish(const WebGameState& state);
};
