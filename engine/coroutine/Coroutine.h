#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/coroutine/CoroutineShim.h"

class Coroutine;

/// What a suspended timed sequence waits for.
struct CoroutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    int frame = 0;           // frame at which it suspended; resumes in a later one
    double wakeTime = 0.0;   // for Seconds (scaled) and RealSeconds (unscaled)
    std::function<bool()> until;
};

/// Promise of a timed sequence. Nested sequences (co_await of another
/// Coroutine) form a chain parent -> child; the scheduler resumes the
/// innermost one.
struct CoroutinePromise {
    CoroutineWait wait;
    fwco::coroutine_handle<CoroutinePromise> parent;
    fwco::coroutine_handle<CoroutinePromise> child;

    Coroutine get_return_object();
    fwco::suspend_always initial_suspend() noexcept { return {}; }
    fwco::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    // Frames of ended sequences are kept for later ones of about the same
    // size (CoroutineFrames.cpp), so that sequences started every frame
    // allocate nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
};

/// A timed sequence: a member-function or free-function coroutine returning
/// Coroutine. It does not run until a Behaviour starts it. Never write one
/// as a capturing lambda: its captures die while it sleeps.
class [[nodiscard]] Coroutine {
public:
    using promise_type = CoroutinePromise;
    using Handle = fwco::coroutine_handle<CoroutinePromise>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : _handle(h) {}
    Coroutine(Coroutine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

    /// Awaiting a sequence inside another runs it as a nested step: it
    /// starts at once and the outer one goes on when it has finished.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {
            if (child) child.destroy();
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

inline Coroutine CoroutinePromise::get_return_object() {
    return Coroutine(fwco::coroutine_handle<CoroutinePromise>::from_promise(*this));
}

/// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame at which this many seconds of scaled game
/// time have passed (never in the frame it was awaited in).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Like WaitForSeconds, in unscaled time (goes on while the game is paused).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which the predicate holds. The
/// predicate must not capture references that can dangle.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Handle of a started sequence, for StopCoroutine. Empty when the
/// sequence finished inside StartCoroutine or could not start.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle& o) const { return id == o.id; }
};
