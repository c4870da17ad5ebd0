// Timed routines on C++20 coroutines. A routine is owned by a component: Component::StartRoutine
// runs it synchronously up to its first wait, and the world's scheduler resumes it from then on.
//
//   engine::Routine Blink(float period) {
//       for (;;) {
//           co_await engine::WaitSeconds(period);
//           Toggle();
//       }
//   }
//   blinking = StartRoutine(Blink(0.5f));
//
// Rules:
//  - A routine waits on NextFrame, WaitFrames, WaitSeconds (game time), WaitSecondsRealtime and
//    Delay (unscaled time), WaitUntil, EndOfFrame, a Task, an AsyncOperation or another Routine
//    (which then runs as a nested step; the outer one continues when it ends).
//  - It stops when stopped by its handle or StopAllRoutines, when its owner's object is
//    deactivated, or when its owner is marked for destruction. Disabling the component does not
//    stop it. Stopping is safe from inside the routine itself: it runs on to its next wait and
//    never resumes. Frames of stopped routines are destroyed at the end of the frame.
//  - An exception that escapes a routine ends it and is logged as an error.
//  - g++ 12 mishandles temporaries with destructors inside a co_await expression: pass a
//    capturing predicate to WaitUntil as a named local.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/continuation.h"
#include "engine/frame_pool.h"
#include "engine/wait_request.h"

namespace engine {

namespace detail {
class Scheduler;
struct RoutineState;
}  // namespace detail

struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;  // set when the routine is started or nested
        std::coroutine_handle<> parent;         // the routine awaiting this one, if nested
        std::exception_ptr error;

        // Frames come from the routines' own size-classed free lists.
        static void* operator new(std::size_t size) { return detail::FramePool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FramePool::Give(frame, size); }

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Used by the awaitables: park this routine until the request is due.
        void Park(std::coroutine_handle<> self, detail::WaitRequest request);
        // The commonest wait, NextFrame, without a request.
        void ParkNextFrame();
        // Used by awaited tasks: what resumes this routine from the main-thread queue, or does
        // nothing if it was stopped or resumed otherwise meanwhile.
        detail::Continuation MakeContinuation(std::coroutine_handle<> self);
    };

    // Runs a nested routine inside the awaiting routine; rethrows what escapes it.
    class NestedAwaiter {
    public:
        explicit NestedAwaiter(Handle child) : child_(child) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept : child_(std::exchange(other.child_, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        ~NestedAwaiter() {
            if (child_) child_.destroy();
        }
        bool await_ready() const noexcept { return !child_; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child_ && child_.promise().error) std::rethrow_exception(child_.promise().error);
        }

    private:
        Handle child_;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter(std::exchange(handle_, {})); }

private:
    friend class detail::Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A weak handle to a started routine (copyable; dropping it does not stop the routine).
// Must not be used after its world is destroyed.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Started and neither finished nor stopped.
    [[nodiscard]] bool IsRunning() const;
    void Reset() { *this = RoutineHandle(); }
    [[nodiscard]] RoutineId id() const { return id_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class detail::Scheduler;
    RoutineHandle(detail::Scheduler* scheduler, RoutineId id) : scheduler_(scheduler), id_(id) {}
    detail::Scheduler* scheduler_ = nullptr;
    RoutineId id_;
};

}  // namespace engine
