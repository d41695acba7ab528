#pragma once
#include "engine/math/Vector3.h"

/// What the page's scripts can read of the running game, under
/// window.__game (the phone page's tests and tools read it).
struct WebGameState {
    int level = 0;
    int money = 0;
    /// Name of the screen in front ("start", "game", "win", "lose", ...).
    const char* screen = "none";
    bool transition = false;
    bool hasArcher = false;
    /// World position of the archer.
    Vector3 archer;
};

struct WebPage {
    /// Writes state, the frame count and the shell's frame times into
    /// window.__game.
    static void Publish(const WebGameState& state);
};
