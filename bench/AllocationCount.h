#pragma once
// Counts every heap allocation (operator new) of a benchmark program, for
// the allocations-per-frame counters (a steady frame should make none).
// Include it from exactly one source of a program: it replaces the global
// operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

// the replaced operator new allocates with malloc, so free is its match
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

inline std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
