#pragma once
#include "app/AppOptions.h"

/// Runs the game in a window (GLFW + GLES 3, OpenAL sound); returns the
/// process exit code (1 when no window can be opened).
int RunDesktop(const AppOptions& options);
