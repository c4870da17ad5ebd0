// Task completion, continuation posting and the world hooks of task coroutines.
#include "engine/task.h"

#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/world.h"

namespace engine::detail {

// Carries a task from completion to whatever waits on it. Complete marks it done and posts it to
// its world; RunContinuations later resumes each waiting coroutine or routine, or runs the
// callback. The value or error must be stored before Complete, because awaiters read it once the
// flag is set. The free functions forward to the world, so the header's templates need only its
// declaration.
std::string ErrorMessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

World* CurrentWorldOrNull() { return World::CurrentOrNull(); }

World& CurrentWorld() { return World::Current(); }

void PostToWorld(World& world, std::function<void()> job) { world.PostToMainThread(std::move(job)); }

void RegisterTaskFrame(World& world, TaskFrameLink& link) { world.RegisterTaskFrame(link); }

void ParkTaskFrame(World& world, std::coroutine_handle<> frame, WaitRequest request) {
    world.scheduler().ParkFrame(frame, std::move(request));
}

TaskStateBase::~TaskStateBase() {
    if (completed && error && !observed) {
        Log::Current().Write(LogLevel::Error, "a task nobody awaited failed: " + ErrorMessageOf(error));
    }
}

void TaskStateBase::Complete(std::shared_ptr<TaskStateBase> self) {
    completed = true;
    // Nothing is posted without a continuation: a later co_await sees the flag and goes straight
    // on, and a later ContinueWith posts its own job.
    if (continuationCount == 0) return;
    TargetWorld().PostCompletion(std::move(self));
}

void TaskStateBase::RunContinuations(const std::shared_ptr<TaskStateBase>& self) {
    // A completed task gains no continuations, so the list stands while it runs; those left
    // after one throws are dropped with their callbacks.
    struct Dropper {
        TaskStateBase& state;
        ~Dropper() {
            state.continuationCount = 0;
            state.moreContinuations.clear();
            state.DropCallbacks();
        }
    } dropper{*this};
    const std::uint32_t count = continuationCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        // With two kept in the state, i = 2 reads moreContinuations[0].
        const Continuation c = i < kKeptContinuations ? keptContinuations[i] : moreContinuations[i - kKeptContinuations];
        switch (c.kind) {
            case Continuation::Kind::Frame: std::coroutine_handle<>::from_address(c.target).resume(); break;
            case Continuation::Kind::Routine:
                static_cast<Scheduler*>(c.target)->ResumeWaiting(RoutineId{c.slot, c.generation}, c.serial);
                break;
            // Here serial is the callback's index, not a wait serial.
            case Continuation::Kind::Callback: RunCallback(c.serial, self); break;
        }
    }
}

}  // namespace engine::detail
