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
/// owner object is gone is skipped. Invoke works on the list as it was when
/// called, so listeners may add or remove listeners safely.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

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
                _entries[i]->removed = true;
                _entries.erase(_entries.begin() + static_cast<long>(i));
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
                _entries[i]->removed = true;
                _entries.erase(_entries.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (auto& e : _entries) e->removed = true;
        _entries.clear();
    }

    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->owner.valid() && !ObjectTable::IsAlive(e->owner)) continue;
            e->handler(args...);
        }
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
        bool removed = false;
    };

    template <class M>
    static std::pair<bool, MethodKey> Key(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return {true, k};
    }

    ListenerId Add(ObjectId owner, std::pair<bool, MethodKey> key, Handler handler) {
        auto e = std::make_shared<Entry>();
        e->id = ++_nextId;
        e->owner = owner;
        e->hasKey = key.first;
        e->key = key.second;
        e->handler = std::move(handler);
        _entries.push_back(std::move(e));
        return _nextId;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    ListenerId _nextId = 0;
};
