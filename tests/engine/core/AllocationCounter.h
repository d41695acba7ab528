#pragma once
// Counts the heap allocations of the engine test program: the global
// operator new is replaced (AllocationCounter.cpp) by one that counts.

/// Heap allocations (operator new) made by this program so far.
long AllocationCount();

/// Allocations made between construction and Made().
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    long Made() const { return AllocationCount() - _start; }

private:
    long _start;
};
