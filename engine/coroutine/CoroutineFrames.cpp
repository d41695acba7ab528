// Memory of the frames of timed sequences: a frame that ends goes on a
// list of its size class and the next sequence of that class takes it.
// The lists keep as many frames as were ever alive at once; larger frames
// than the classes hold come from the heap each time.
#include <new>

#include "engine/coroutine/Coroutine.h"

#if defined(__SANITIZE_ADDRESS__)
#define FW_POISON_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_POISON_FRAMES 1
#endif
#endif

#ifdef FW_POISON_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are kept

struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
std::size_t BytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// Under the address sanitizer a kept frame is poisoned past its link to the
// next, so that a use after its sequence ended is still caught (the link
// stays readable for the leak checker, which follows it).
void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef FW_POISON_FRAMES
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef FW_POISON_FRAMES
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

}  // namespace

void* CoroutinePromise::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = g_free[c]) {
        Unpoison(f + 1, BytesOf(c) - sizeof(FreeFrame));
        g_free[c] = f->next;
        return f;
    }
    return ::operator new(BytesOf(c));
}

void CoroutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_free[c];
    g_free[c] = f;
    Poison(f + 1, BytesOf(c) - sizeof(FreeFrame));
}
