// What routines and task coroutines can wait on. Each parks the awaiting coroutine in its
// world's scheduler; a wait begun during a frame is never over before the next frame's routine
// step, except EndOfFrame, which ends at this frame's end-of-frame step.
#pragma once

#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/wait_request.h"

namespace engine {

// Resumes at the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        if constexpr (requires { h.promise().ParkNextFrame(); }) {
            h.promise().ParkNextFrame();
        } else {
            h.promise().Park(h, detail::WaitRequest{detail::WaitKind::Frames, 1, 0.0, {}, nullptr});
        }
    }
    void await_resume() const noexcept {}
};

// Resumes `frames` frames later (none: at once).
struct WaitFrames {
    explicit WaitFrames(int n) : frames(n) {}
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().Park(h, detail::WaitRequest{detail::WaitKind::Frames, frames, 0.0, {}, nullptr});
    }
    void await_resume() const noexcept {}
};

namespace detail {
template <WaitKind Kind, typename Seconds>
struct TimedWait {
    explicit TimedWait(Seconds s) : seconds(s) {}
    Seconds seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().Park(h, WaitRequest{Kind, 0, static_cast<double>(seconds), {}, nullptr});
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the first frame whose game (scaled) time has reached now + seconds, to within a
// millionth of the wait (float steps that sum a hair short of it cost no extra frame).
struct WaitSeconds : detail::TimedWait<detail::WaitKind::ScaledSeconds, float> {
    using TimedWait::TimedWait;
};

// The same on the unscaled clock: unaffected by the time scale.
struct WaitSecondsRealtime : detail::TimedWait<detail::WaitKind::UnscaledSeconds, float> {
    using TimedWait::TimedWait;
};

// A pause inside asynchronous work, on the world's unscaled clock; usable in tasks and routines.
struct Delay : detail::TimedWait<detail::WaitKind::UnscaledSeconds, double> {
    using TimedWait::TimedWait;
};

// Resumes at the end-of-frame step, after LateUpdate.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().Park(h, detail::WaitRequest{detail::WaitKind::EndOfFrame, 0, 0.0, {}, nullptr});
    }
    void await_resume() const noexcept {}
};

// Continues at once when the predicate holds, else resumes at the routine step of the first
// later frame on which it holds (checked once a frame, only while the routine lives).
// A named predicate is held by reference and must outlive the wait; an unnamed one must be
// trivially destructible (capturing only pointers, references and plain values), because
// g++ 12 mishandles temporaries with destructors inside a co_await expression.
template <typename F>
class WaitUntil {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<F>,
                  "name a predicate that captures objects with destructors in a local first");

public:
    template <typename G>
    explicit WaitUntil(G&& predicate) : predicate_(std::forward<G>(predicate)) {}

    bool await_ready() { return static_cast<bool>(predicate_()); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        // The predicate stays where it is, in this awaiter or the local it names: both live in
        // the routine's frame for as long as it waits.
        using Predicate = std::remove_reference_t<F>;
        detail::WaitRequest request{detail::WaitKind::Until, 0, 0.0, {}, nullptr};
        request.until.check = [](const void* p) {
            return static_cast<bool>((*static_cast<Predicate*>(const_cast<void*>(p)))());
        };
        request.until.context = std::addressof(predicate_);
        h.promise().Park(h, std::move(request));
    }
    void await_resume() const noexcept {}

private:
    F predicate_;
};
// A function is held as a pointer to it.
template <typename G>
WaitUntil(G&&) -> WaitUntil<std::conditional_t<std::is_function_v<std::remove_reference_t<G>>, std::decay_t<G>, G>>;

}  // namespace engine
