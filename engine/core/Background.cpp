/*
 * Passes jobs through one mutex-guarded queue to a single worker thread, which the first Run
 * starts. Under Emscripten there is no worker, and jobs wait until RunQueued takes them.
 */
#include "engine/core/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
#ifndef __EMSCRIPTEN__
    std::thread worker;

    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is tested under the lock, so a notify sent before the wait is not
                // lost and a spurious wake-up does no harm.
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;  // what is left is made when it is first asked for
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs with the lock released, so a job may itself call Run without deadlock.
            job();
        }
    }
#endif

    ~Queue() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
#ifndef __EMSCRIPTEN__
        // Destroying a thread that is still joinable would terminate the program.
        if (worker.joinable()) worker.join();  // the job under way finishes first
#endif
    }
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void Background::Run(std::function<void()> job) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.stopping) return;
        q.jobs.push_back(std::move(job));
#ifndef __EMSCRIPTEN__
        // Checked while holding the lock, so two first callers cannot both start a worker.
        if (!q.worker.joinable()) q.worker = std::thread([&q] { q.Work(); });
#endif
    }
    q.wake.notify_one();
}

// Jobs queued by a running job count too, and run in the same call while maxJobs allows.
int Background::RunQueued(int maxJobs) {
    Queue& q = TheQueue();
    int run = 0;
    while (run < maxJobs) {
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.jobs.empty()) break;
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
        }
        job();
        ++run;
    }
    return run;
}
