#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

/// Identifies one listener of an Event, for removal.
using ListenerId = uint64_t;

/// A callback list. Listeners run in the order they were added; one whose
/// owner object is gone is skipped and dropped from the list.
///
/// During an Invoke a listener may add and remove listeners, invoke the same
/// event again or destroy the event itself:
/// - a listener added during an Invoke is not called by that Invoke (the
///   next one calls it);
/// - a listener removed during an Invoke is not called after its removal,
///   also not by the Invokes that are still running; a listener that removes
///   itself finishes its call;
/// - a nested Invoke calls the listeners present when it starts;
/// - when the event is destroyed, no further listener of it is called.
/// Invoking allocates nothing; adding a listener allocates its entry.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (!_invokes) return;
        // Destroyed from inside one of its own listeners: the running
        // listeners stay alive; the outermost Invoke frees them as it returns.
        Invocation* outermost = _invokes;
        for (Invocation* f = _invokes; f; f = f->outer) {
            f->gone = true;
            outermost = f;
        }
        outermost->graveyard = std::move(_entries);
    }

    ListenerId AddListener(Handler handler) { return Add(ObjectId{}, {}, std::move(handler)); }

    /// A listener that belongs to owner: skipped once owner is destroyed.
    ListenerId AddListener(const Object* owner, Handler handler) {
        return Add(owner ? owner->GetInstanceID() : ObjectId{}, {}, std::move(handler));
    }

    /// A member function of owner; RemoveListener(owner, method) removes it.
    template <class T>
    ListenerId AddListener(T* owner, void (T::*method)(Args...)) {
        return Add(static_cast<const Object*>(owner)->GetInstanceID(), Key(method),
                   [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void RemoveListener(ListenerId id) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i]->id == id) {
                Erase(i);
                return;
            }
        }
    }

    /// Removes the last listener added for this owner and method.
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        ObjectId oid = static_cast<const Object*>(owner)->GetInstanceID();
        auto key = Key(method).second;
        for (size_t i = _entries.size(); i-- > 0;) {
            if (_entries[i]->owner == oid && _entries[i]->hasKey && _entries[i]->key == key) {
                Erase(i);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        while (!_entries.empty()) Erase(_entries.size() - 1);
    }

    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        Invocation self;
        self.outer = _invokes;
        self.end = _entries.size();
        _invokes = &self;
        while (self.next < self.end) {
            size_t index = self.next++;
            Entry* e = _entries[index].get();
            if (e->owner.valid() && !ObjectTable::IsAlive(e->owner)) {
                Erase(index);
                continue;
            }
            self.running = e;
            e->handler(args...);
            if (self.gone) return;  // the event was destroyed: touch nothing of it
            self.running = nullptr;
        }
        _invokes = self.outer;
    }

    /// Listeners whose owner (if any) is still alive.
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _entries)
            if (!e->owner.valid() || ObjectTable::IsAlive(e->owner)) ++n;
        return n;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        ListenerId id;
        ObjectId owner;
        bool hasKey = false;
        MethodKey key{};
        Handler handler;
    };

    // One running Invoke, on its caller's stack; nested ones link outward.
    // Its cursor is kept right when listeners are removed meanwhile.
    struct Invocation {
        Invocation* outer = nullptr;
        size_t next = 0;  // index of the next listener to call
        size_t end = 0;   // listeners at and after this index were added meanwhile
        Entry* running = nullptr;
        std::unique_ptr<Entry> keep;                    // the running listener, removed meanwhile
        std::vector<std::unique_ptr<Entry>> graveyard;  // every listener, when the event was destroyed
        bool gone = false;
    };

    template <class M>
    static std::pair<bool, MethodKey> Key(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return {true, k};
    }

    ListenerId Add(ObjectId owner, std::pair<bool, MethodKey> key, Handler handler) {
        // Before the list grows, drop listeners whose owner is gone (so a
        // list that is added to but rarely invoked stays bounded).
        if (_entries.size() == _entries.capacity()) {
            for (size_t i = _entries.size(); i-- > 0;)
                if (_entries[i]->owner.valid() && !ObjectTable::IsAlive(_entries[i]->owner)) Erase(i);
        }
        auto e = std::make_unique<Entry>();
        e->id = ++_nextId;
        e->owner = owner;
        e->hasKey = key.first;
        e->key = key.second;
        e->handler = std::move(handler);
        _entries.push_back(std::move(e));
        return _nextId;
    }

    void Erase(size_t index) const {
        Entry* e = _entries[index].get();
        Invocation* keeper = nullptr;  // the outermost Invoke running e, which ends last
        for (Invocation* f = _invokes; f; f = f->outer) {
            if (index < f->next) --f->next;
            if (index < f->end) --f->end;
            if (f->running == e) keeper = f;
        }
        if (keeper) keeper->keep = std::move(_entries[index]);
        _entries.erase(_entries.begin() + static_cast<long>(index));
    }

    // mutable: a const Invoke drops listeners whose owner is gone
    mutable std::vector<std::unique_ptr<Entry>> _entries;
    mutable Invocation* _invokes = nullptr;  // innermost running Invoke
    ListenerId _nextId = 0;
};
