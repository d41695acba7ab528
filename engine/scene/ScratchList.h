#pragma once
#include <cstddef>
#include <deque>
#include <vector>

/// A list lent for the length of one call from lists kept for the whole
/// program, so that a call made every frame allocates nothing once its
/// lists have grown to what it needs. Calls may nest (a hook run from the
/// call makes the same call again): each level borrows a list of its own.
/// Borrow and give back within one function, never across a wait of a
/// timed sequence; the list comes empty and goes back emptied.
template <class T>
class ScratchList {
public:
    ScratchList() : _list(Borrow()) {}
    ~ScratchList() {
        _list.clear();
        --Shelf().depth;
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    struct Lists {
        std::deque<std::vector<T>> lists;  // a deque keeps lent lists in place as it grows
        size_t depth = 0;
    };
    /// Never freed: objects torn down at exit may still borrow.
    static Lists& Shelf() {
        static auto* shelf = new Lists;
        return *shelf;
    }
    static std::vector<T>& Borrow() {
        Lists& s = Shelf();
        if (s.depth == s.lists.size()) s.lists.emplace_back();
        return s.lists[s.depth++];
    }

    std::vector<T>& _list;
};
