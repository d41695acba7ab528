#pragma once
#include "app/AppOptions.h"

/// Where the page puts the assets (preloaded from the .data file).
inline constexpr const char* kWebAssetsDir = "/assets";

/// Installs the phone services of the browser: the stored files' trust and
/// a sync after every save (a refused sync is a failed save of the
/// progress), analytics into JSON-lines files in the stored data directory,
/// vibrations through the browser. Call after the data directory is chosen.
void InstallWebServices();

/// Boots the game on the page's canvas and hands its frames to the browser;
/// returns the exit code for main (0 while the page runs the game, 1 when
/// it cannot start).
int RunWeb(const AppOptions& options);
