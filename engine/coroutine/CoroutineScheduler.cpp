/*
 * Drives coroutines that belong to Behaviours. Start takes over a coroutine's frame, runs it to
 * its first wait and keeps it as an entry; ResumeAll then walks the entries, and Advance resumes
 * the innermost nested sequence once Ready says its wait is over. The awaiters only record a wait
 * in the promise, so the decision to go on is made here. Kill ends an entry by destroying its
 * frames and marking it dead, and Compact later moves dead entries to the spare list. An entry
 * that is executing is only flagged, and is killed when control returns from it.
 */
#include "engine/coroutine/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ScratchList.h"

namespace {

// Waits end a hair early so that float frame times summed to exactly the
// wait (30 x 1/60 = 0.5) do not slip a frame.
constexpr double kTimeTolerance = 1e-5;

// The frame test makes even a wait of zero seconds last until a later frame. A 0.5 s wait begun at
// time 2.0 has wakeTime 2.5 and ends on the first later frame at or past 2.49999.
bool Ready(const CoroutineWait& w) {
    switch (w.kind) {
        case CoroutineWait::Kind::None:
            return true;
        case CoroutineWait::Kind::Frame:
            return Time::frameCount > w.frame;
        case CoroutineWait::Kind::Seconds:
            return Time::frameCount > w.frame && Time::timeAsDouble + kTimeTolerance >= w.wakeTime;
        case CoroutineWait::Kind::RealSeconds:
            return Time::frameCount > w.frame && Time::unscaledTimeAsDouble + kTimeTolerance >= w.wakeTime;
        case CoroutineWait::Kind::Until:
            // The predicate is polled on later frames only; without one, this acts as a one-frame
            // wait.
            return Time::frameCount > w.frame && (!w.until || w.until());
    }
    return true;
}

Coroutine::Handle Leaf(Coroutine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace

// The nested sequence runs at once, inside the parent's co_await. If it suspends, the child link
// stays set, which is how Leaf finds the frame to resume next.
bool Coroutine::Awaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    parent.promise().child = child;
    child.resume();
    if (child.done()) {
        parent.promise().child = {};
        return false;  // finished at once: the outer sequence goes straight on
    }
    return true;
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = CoroutineWait{CoroutineWait::Kind::Frame, Time::frameCount, 0.0, {}};
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = CoroutineWait{CoroutineWait::Kind::Seconds, Time::frameCount, Time::timeAsDouble + seconds, {}};
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait =
        CoroutineWait{CoroutineWait::Kind::RealSeconds, Time::frameCount, Time::unscaledTimeAsDouble + seconds, {}};
}

void WaitUntil::await_suspend(Coroutine::Handle h) noexcept {
    h.promise().wait = CoroutineWait{CoroutineWait::Kind::Until, Time::frameCount, 0.0, std::move(predicate)};
}

CoroutineScheduler::~CoroutineScheduler() {
    // Kill would otherwise be free to call Compact and shift the elements under this loop.
    _resuming = true;  // no compaction while the list is walked
    for (auto& e : _entries) Kill(*e);
}

// The owner must not be null. From Release on, the scheduler owns the frame and Kill destroys it.
CoroutineHandle CoroutineScheduler::Start(Behaviour* owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return {};
    std::unique_ptr<Entry> entry;
    if (_spare.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(_spare.back());
        _spare.pop_back();
        *entry = Entry();
    }
    // The raw pointer outlives growth of the vector, since the vector holds unique_ptrs. The body
    // may start further sequences during the resume below.
    Entry* e = entry.get();
    e->id = ++_nextId;
    e->owner = owner->GetInstanceID();
    e->root = h;
    _entries.push_back(std::move(entry));
    ++_liveCount;
    // Registered before the first resume, so that the sequence can already be stopped through its
    // owner while its first part runs.
    owner->_coroutineIds.push_back(e->id);

    e->running = true;
    h.resume();
    e->running = false;
    if (h.done() || e->stopRequested) {
        Kill(*e);
        return {};
    }
    return CoroutineHandle{e->id};
}

void CoroutineScheduler::Advance(Entry& e) {
    Coroutine::Handle leaf = Leaf(e.root);
    if (!Ready(leaf.promise().wait)) return;
    // Cleared before the resume, because the body records its next wait during it.
    leaf.promise().wait = {};
    e.running = true;
    leaf.resume();
    // A nested sequence that finished hands control back to its parent in
    // the same frame (the parent's await_resume frees it).
    while (!e.stopRequested && leaf.done() && leaf != e.root) {
        // The link is cleared before the parent resumes, as the parent frees the finished child
        // and Leaf must not follow it afterwards.
        Coroutine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
        // The parent may have awaited another nested sequence, whose innermost frame is now the
        // leaf. If the parent finished too, the loop climbs one level further.
        if (!leaf.done()) leaf = Leaf(leaf);
    }
    e.running = false;
    if (e.stopRequested || e.root.done()) Kill(e);
}

void CoroutineScheduler::ResumeAll() {
    _resuming = true;
    // Sequences started during this pass already ran their first part.
    size_t count = _entries.size();
    // Indexing stays valid although the list may grow, because Kill does not compact while
    // _resuming is set.
    for (size_t i = 0; i < count; ++i) {
        Entry* e = _entries[i].get();
        if (e->dead || e->running) continue;
        Advance(*e);
    }
    _resuming = false;
    Compact();
}

void CoroutineScheduler::Compact() {
    if (_deadCount == 0) return;
    size_t kept = 0;
    // Live entries slide forward in order, which keeps the ids rising for Find: ids 1, 2 (dead), 3
    // become 1, 3.
    for (auto& e : _entries) {
        if (e->dead)
            _spare.push_back(std::move(e));
        else
            _entries[kept++] = std::move(e);
    }
    _entries.resize(kept);
    _deadCount = 0;
}

CoroutineScheduler::Entry* CoroutineScheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
    if (it == _entries.end() || (*it)->id != id || (*it)->dead) return nullptr;
    return it->get();
}

void CoroutineScheduler::Stop(Behaviour* owner, CoroutineHandle handle) {
    if (!handle || !owner) return;
    auto& ids = owner->_coroutineIds;
    // A handle that is not on this owner's list is ignored, so one Behaviour cannot stop another's
    // sequence.
    if (std::find(ids.begin(), ids.end(), handle.id) == ids.end()) return;
    Entry* e = Find(handle.id);
    if (!e) return;
    // A coroutine frame must not be destroyed while it executes, so a running one is only flagged.
    if (e->running)
        e->stopRequested = true;
    else
        Kill(*e);
}

void CoroutineScheduler::StopAll(Behaviour* owner) {
    if (!owner || owner->_coroutineIds.empty()) return;
    // A copy: each stop takes its id off the owner's list.
    ScratchList<uint64_t> ids;
    ids->assign(owner->_coroutineIds.begin(), owner->_coroutineIds.end());
    for (uint64_t id : *ids) Stop(owner, CoroutineHandle{id});
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->stopRequested;
}

size_t CoroutineScheduler::Count() const { return _liveCount; }

void CoroutineScheduler::DestroyChain(Entry& e) {
    // Innermost first: each frame still points at its child. Each nested
    // frame knows its parent, up to the root.
    if (!e.root) return;
    for (Coroutine::Handle h = Leaf(e.root);;) {
        // The parent is read first, since the promise is destroyed together with its frame.
        Coroutine::Handle up = h == e.root ? Coroutine::Handle{} : h.promise().parent;
        h.destroy();
        if (!up) break;
        h = up;
    }
    e.root = {};
}

// Does nothing the second time. The dead count rises even during a resume pass; compaction needs
// more than 64 dead that are also over half the list, so 65 dead compact a list of 129 but not one
// of 130.
void CoroutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    DestroyChain(e);
    e.dead = true;
    --_liveCount;
    // The owner may already be destroyed; then there is no id list to clean.
    if (auto* owner = static_cast<Behaviour*>(ObjectTable::Resolve(e.owner))) {
        auto& ids = owner->_coroutineIds;
        ids.erase(std::remove(ids.begin(), ids.end(), e.id), ids.end());
    }
    // Entries are freed in batches, never while the resume pass walks them.
    if (++_deadCount > 64 && _deadCount * 2 > _entries.size() && !_resuming) Compact();
}
