#pragma once
#include <functional>

/// Work that may run off the game's thread: jobs that read and write only
/// what they hold (a copy of a definition and the handle of its result).
/// Native builds run them in order on one worker thread, started by the
/// first job; the browser build has no threads and runs them when the page
/// calls RunQueued between frames. A job must never touch the scene, the
/// log or the resources.
namespace Background {

void Run(std::function<void()> job);
/// Runs up to maxJobs queued jobs on the calling thread (the browser's
/// frame loop); the number run. Native builds' worker leaves nothing here.
int RunQueued(int maxJobs);

}  // namespace Background
