#pragma once

/// Whether the game was started for development (`--dev` on the command
/// line, `?dev=1` in the phone page's address). Only then does the tuning
/// panel exist; players get the settings panel alone. Set before the main
/// scene is loaded.
struct DevelopmentMode {
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool enabled) { _enabled = enabled; }

private:
    static inline bool _enabled = false;
};
