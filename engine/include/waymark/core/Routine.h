#pragma once
// Routines: per-frame work written as C++20 coroutines. The first step runs inside the call that
// starts the routine; `co_await NextFrame{}` resumes it on the next frame and
// `co_await WaitSeconds{s}` once s seconds of game time have passed (never in the same frame).
//
//     Routine Blink(Light& l) {
//         while (true) { l.on = !l.on; co_await WaitSeconds{0.5f}; }
//     }
//     RoutineHandle h = StartRoutine(Blink(light));

#include <coroutine>
#include <cstdint>
#include <utility>

namespace waymark {

/// Suspends a routine until the next frame.
struct NextFrame {};
/// Suspends a routine for a number of seconds of game time (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds = 0.f;
};

/// The coroutine type of routines. Created suspended; the scheduler owns it once started.
class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { Frame, Seconds };
        Wait wait = Wait::Frame;
        float waitSeconds = 0.f;    // length of the current Seconds wait
        double resumeAt = 0.0;      // game time at which a Seconds wait is over
        uint64_t suspendFrame = 0;  // frame in which it last suspended
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to its new owner.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Identifies a started routine, for stopping it. A handle of a finished routine is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace waymark
