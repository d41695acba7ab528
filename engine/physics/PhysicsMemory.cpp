// Bullet's memory (see PhysicsMemory.h): size classes of 32 bytes up to
// 1 KiB, each served from 16 KiB slabs that are never given back. A freed
// block goes on its class's list; a pointer inside no slab (a large block,
// or one Bullet had before this was in place) goes back to the heap.
#include "engine/physics/PhysicsMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define FW_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_POISON_BLOCKS 1
#endif
#endif

#ifdef FW_POISON_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = 32;  // blocks up to 1 KiB
constexpr std::size_t kSlabBytes = 16 * 1024;

struct Block {
    Block* next;
};

struct Slab {
    char* base;
    std::size_t sizeClass;
};

Block* g_free[kClasses] = {};
// The newest slab of each class, carved from its start.
char* g_carve[kClasses] = {};
std::size_t g_carveLeft[kClasses] = {};
// Every slab, by base address.
Slab* g_slabs = nullptr;
std::size_t g_slabCount = 0, g_slabCapacity = 0;
long g_heapAllocations = 0;

std::size_t BytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// Under the address sanitizer a kept block is poisoned past its link to the
// next, so that a use after Bullet freed it is still caught.
void Poison([[maybe_unused]] Block* b, [[maybe_unused]] std::size_t sizeClass) {
#ifdef FW_POISON_BLOCKS
    ASAN_POISON_MEMORY_REGION(b + 1, BytesOf(sizeClass) - sizeof(Block));
#endif
}
void Unpoison([[maybe_unused]] Block* b, [[maybe_unused]] std::size_t sizeClass) {
#ifdef FW_POISON_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(b + 1, BytesOf(sizeClass) - sizeof(Block));
#endif
}

/// The slab holding p, or null.
const Slab* SlabOf(const void* p) {
    const char* c = static_cast<const char*>(p);
    std::size_t lo = 0, hi = g_slabCount;
    // The last slab whose base is at or below p.
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (std::less_equal<const char*>()(g_slabs[mid].base, c))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return nullptr;
    const Slab& s = g_slabs[lo - 1];
    return std::less<const char*>()(c, s.base + kSlabBytes) ? &s : nullptr;
}

bool AddSlab(std::size_t sizeClass) {
    if (g_slabCount == g_slabCapacity) {
        std::size_t capacity = g_slabCapacity ? g_slabCapacity * 2 : 64;
        auto* grown = static_cast<Slab*>(std::realloc(g_slabs, capacity * sizeof(Slab)));
        if (!grown) return false;
        ++g_heapAllocations;
        g_slabs = grown;
        g_slabCapacity = capacity;
    }
    auto* base = static_cast<char*>(std::malloc(kSlabBytes));
    if (!base) return false;
    ++g_heapAllocations;
    std::size_t at = g_slabCount;
    while (at > 0 && std::less<const char*>()(base, g_slabs[at - 1].base)) --at;
    std::memmove(g_slabs + at + 1, g_slabs + at, (g_slabCount - at) * sizeof(Slab));
    g_slabs[at] = Slab{base, sizeClass};
    ++g_slabCount;
    g_carve[sizeClass] = base;
    g_carveLeft[sizeClass] = kSlabBytes / BytesOf(sizeClass);
#ifdef FW_POISON_BLOCKS
    ASAN_POISON_MEMORY_REGION(base, kSlabBytes);
#endif
    return true;
}

void* Allocate(std::size_t size) {
    const std::size_t c = size == 0 ? 0 : (size - 1) / kGranule;
    if (c >= kClasses) {
        ++g_heapAllocations;
        return std::malloc(size);
    }
    if (Block* b = g_free[c]) {
        Unpoison(b, c);
        g_free[c] = b->next;
        return b;
    }
    if (g_carveLeft[c] == 0 && !AddSlab(c)) return nullptr;
    char* p = g_carve[c];
    g_carve[c] += BytesOf(c);
    --g_carveLeft[c];
#ifdef FW_POISON_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(p, BytesOf(c));
#endif
    return p;
}

void Release(void* p) {
    if (!p) return;
    const Slab* s = SlabOf(p);
    if (!s) {
        std::free(p);
        return;
    }
    auto* b = static_cast<Block*>(p);
    b->next = g_free[s->sizeClass];
    g_free[s->sizeClass] = b;
    Poison(b, s->sizeClass);
}

// In place before main: Bullet objects are made only later, and a block
// Bullet had before is not in a slab and goes back to the heap.
[[maybe_unused]] const bool kInstalled = (btAlignedAllocSetCustom(Allocate, Release), true);

}  // namespace

long PhysicsMemory::HeapAllocations() { return g_heapAllocations; }
