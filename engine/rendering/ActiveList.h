#pragma once
#include <vector>

/// The enabled components of one kind, so the renderer reads them without
/// walking every object. Components add themselves in OnEnable and leave in
/// OnDisable; slot is the component's own index field (-1 when absent).
template <class T>
class ActiveList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.push_back(item);
    }
    void Remove(T* item, int& slot) {
        if (slot < 0 || slot >= static_cast<int>(_items.size()) || _items[slot] != item) return;
        T* last = _items.back();
        _items[slot] = last;
        last->_activeSlot = slot;
        _items.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return _items; }

private:
    std::vector<T*> _items;
};
