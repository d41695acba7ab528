#include "engine/coroutine/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"

namespace {

// Waits end a hair early so that float frame times summed to exactly the
// wait (30 x 1/60 = 0.5) do not slip a frame.
constexpr double kTimeTolerance = 1e-5;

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
            return Time::frameCount > w.frame && (!w.until || w.until());
    }
    return true;
}

Coroutine::Handle Leaf(Coroutine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace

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
    _resuming = true;  // no compaction while the list is walked
    for (auto& e : _entries) Kill(*e);
}

CoroutineHandle CoroutineScheduler::Start(Behaviour* owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = ++_nextId;
    e->owner = owner->GetInstanceID();
    e->root = h;
    _entries.push_back(std::move(entry));
    _live.emplace(e->id, e);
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
    leaf.promise().wait = {};
    e.running = true;
    leaf.resume();
    // A nested sequence that finished hands control back to its parent in
    // the same frame (the parent's await_resume frees it).
    while (!e.stopRequested && leaf.done() && leaf != e.root) {
        Coroutine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
        if (!leaf.done()) leaf = Leaf(leaf);
    }
    e.running = false;
    if (e.stopRequested || e.root.done()) Kill(e);
}

void CoroutineScheduler::ResumeAll() {
    _resuming = true;
    // Sequences started during this pass already ran their first part.
    size_t count = _entries.size();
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
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->dead; }),
                   _entries.end());
    _deadCount = 0;
}

void CoroutineScheduler::Stop(Behaviour* owner, CoroutineHandle handle) {
    if (!handle || !owner) return;
    auto& ids = owner->_coroutineIds;
    if (std::find(ids.begin(), ids.end(), handle.id) == ids.end()) return;
    auto it = _live.find(handle.id);
    if (it == _live.end()) return;
    Entry* e = it->second;
    if (e->running)
        e->stopRequested = true;
    else
        Kill(*e);
}

void CoroutineScheduler::StopAll(Behaviour* owner) {
    if (!owner || owner->_coroutineIds.empty()) return;
    auto ids = owner->_coroutineIds;
    for (uint64_t id : ids) Stop(owner, CoroutineHandle{id});
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    auto it = _live.find(handle.id);
    return it != _live.end() && !it->second->stopRequested;
}

size_t CoroutineScheduler::Count() const { return _live.size(); }

void CoroutineScheduler::DestroyChain(Entry& e) {
    // innermost first: each frame still points at its child
    std::vector<Coroutine::Handle> chain;
    for (Coroutine::Handle h = e.root; h; h = h.promise().child) chain.push_back(h);
    for (size_t i = chain.size(); i-- > 0;) chain[i].destroy();
    e.root = {};
}

void CoroutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    DestroyChain(e);
    e.dead = true;
    _live.erase(e.id);
    if (auto* owner = static_cast<Behaviour*>(ObjectTable::Resolve(e.owner))) {
        auto& ids = owner->_coroutineIds;
        ids.erase(std::remove(ids.begin(), ids.end(), e.id), ids.end());
    }
    // Entries are freed in batches, never while the resume pass walks them.
    if (++_deadCount > 64 && _deadCount * 2 > _entries.size() && !_resuming) Compact();
}
