#pragma once
#include <cstddef>
#include <vector>

/// Where a component sits in an ActiveList: the list (null: in none) and
/// its index there.
struct ActiveSlot {
    const void* list = nullptr;
    int index = -1;
};

/// The enabled components of one kind in one scene, so the renderer reads
/// them without walking every object. Components add themselves in
/// OnEnable and leave in OnDisable; T keeps its ActiveSlot in _activeSlot.
template <class T>
class ActiveList {
public:
    ActiveList() = default;
    ActiveList(const ActiveList&) = delete;
    ActiveList& operator=(const ActiveList&) = delete;

    /// Adds item unless it is in a list already.
    void Add(T* item) {
        ActiveSlot& slot = item->_activeSlot;
        if (slot.list) return;
        slot = {this, static_cast<int>(_items.size())};
        _items.push_back(item);
    }
    /// Takes item out of whichever list holds it (its object may have moved
    /// to another scene since it was added).
    static void Leave(T* item) {
        ActiveSlot& slot = item->_activeSlot;
        if (!slot.list) return;
        auto& items = static_cast<ActiveList*>(const_cast<void*>(slot.list))->_items;
        T* last = items.back();
        items[static_cast<std::size_t>(slot.index)] = last;
        last->_activeSlot.index = slot.index;
        items.pop_back();
        slot = {};
    }
    const std::vector<T*>& items() const { return _items; }

private:
    std::vector<T*> _items;
};
