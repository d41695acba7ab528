#pragma once
#include <cstdint>

/// A process-unique number for a piece of data that a backend copies (a
/// texture, a mesh, a sound). Backends key their copies by it, so a new or
/// changed object never picks up a stale copy: copies of the owner get a
/// fresh id, and ids are never reused.
class ResourceId {
public:
    ResourceId() : _value(Next()) {}
    ResourceId(const ResourceId&) : _value(Next()) {}
    ResourceId& operator=(const ResourceId&) {
        _value = Next();
        return *this;
    }
    uint64_t value() const { return _value; }

private:
    static uint64_t Next() {
        static uint64_t counter = 0;
        return ++counter;
    }
    uint64_t _value;
};
