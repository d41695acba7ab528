#pragma once
#include "app/AppOptions.h"
#include "app/Boot.h"

/// Runs the game without a window at a fixed 1/60 s frame time; returns
/// the process exit code.
int RunHeadless(const AppOptions& options);
