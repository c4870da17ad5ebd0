// Task completion, continuation posting and the world hooks of task coroutines.
#include "engine/task.h"

#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/world.h"

namespace engine::detail {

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

void RegisterTaskFrame(World& world, void* frame) { world.RegisterTaskFrame(frame); }

void UnregisterTaskFrame(World& world, void* frame) { world.UnregisterTaskFrame(frame); }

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
    if (continuations.empty()) return;
    TargetWorld().PostCompletion(std::move(self));
}

void TaskStateBase::RunContinuations() {
    std::vector<std::function<void()>> run;
    run.swap(continuations);
    for (const auto& continuation : run) continuation();
}

}  // namespace engine::detail
