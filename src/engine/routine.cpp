// The coroutine side of routines: nesting, completion and parking.
#include "engine/routine.h"

#include <cassert>

#include "engine/scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    detail::RoutineState* state = p.state;
    if (p.parent) {
        if (state == nullptr) return p.parent;
        state->innermost = p.parent;
        // A routine stopped from inside a nested step does not go on with the outer one.
        return state->stopped ? std::noop_coroutine() : p.parent;
    }
    if (state != nullptr) state->scheduler->OnRoutineFinished(*state);
    return std::noop_coroutine();
}

detail::Continuation Routine::promise_type::MakeContinuation(std::coroutine_handle<> self) {
    (void)self;
    assert(state && "a routine waits only once it is started by StartRoutine");
    return state->scheduler->ContinuationOf(*state);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = child_.promise();
    child.state = parent.promise().state;
    child.parent = parent;
    if (child.state != nullptr) child.state->innermost = child_;
    return child_;
}

bool RoutineHandle::IsRunning() const { return scheduler_ != nullptr && scheduler_->IsRunning(id_); }

}  // namespace engine
