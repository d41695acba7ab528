#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/scene/Object.h"

class Behaviour;

/// Runs the timed sequences of one scene in the order they were started.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Runs the sequence at once up to its first wait. Returns an empty
    /// handle when it already finished.
    CoroutineHandle Start(Behaviour* owner, Coroutine coroutine);
    /// Ends the sequence; one that is running right now ends at its next wait.
    void Stop(Behaviour* owner, CoroutineHandle handle);
    void StopAll(Behaviour* owner);
    /// True while the sequence has not finished or been stopped.
    bool IsRunning(CoroutineHandle handle) const;
    /// Resumes every sequence whose wait is over (once per frame).
    void ResumeAll();
    /// Sequences not yet finished.
    size_t Count() const;

private:
    struct Entry {
        uint64_t id = 0;
        // By id: a sequence may destroy its owner (and its object) while it runs.
        ObjectId owner;
        Coroutine::Handle root;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };

    void Kill(Entry& e);
    void DestroyChain(Entry& e);
    /// Resumes e's innermost sequence and unwinds finished nested ones.
    void Advance(Entry& e);
    /// The sequence of that id that has not ended, or null.
    Entry* Find(uint64_t id) const;

    void Compact();

    // In start order, and so by rising id; dead ones until compacted.
    std::vector<std::unique_ptr<Entry>> _entries;
    /// Compacted entries, used again by later starts.
    std::vector<std::unique_ptr<Entry>> _spare;
    size_t _liveCount = 0;
    size_t _deadCount = 0;
    uint64_t _nextId = 0;
    bool _resuming = false;
};
