// Task<T>: the result of an asynchronous operation (every database, sign-in and chat request),
// and the coroutine type of asynchronous methods. A shared handle: copies see one result.
//
//   engine::Task<int> LoadLevel() {
//       std::string raw = co_await client.Get("users/u1/level");  // resumes from the frame pump
//       co_await engine::Delay(0.5);
//       co_return std::stoi(raw);
//   }
//
// Rules:
//  - A coroutine returning Task<T> starts at once and runs synchronously up to its first wait;
//    it completes with co_return or with the exception that escapes it. It belongs to the world
//    that is current when it starts. REQUIRES: a world is current.
//  - The continuations of a task that completes later (an awaiting routine or task, a
//    ContinueWith callback) always run on the world's main thread from the frame pump (the
//    main-thread queue, drained after the service pumps), never inside the call that completed
//    it. Awaiting a task that has already completed continues at once.
//  - A failed task that nobody observes (awaits, continues, or asks for its result or error)
//    logs its error when the last handle to it goes away.
//  - A task and its completion source belong to one world and must not be completed or
//    awaited after that world is destroyed. Coroutines still suspended then are destroyed.
#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/continuation.h"
#include "engine/frame_pool.h"
#include "engine/task_frames.h"
#include "engine/wait_request.h"

namespace engine {

class World;

// The failure of an asynchronous operation; its message says what went wrong.
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T = void>
class Task;

namespace detail {

// What() of a stored failure, or "unknown exception".
std::string ErrorMessageOf(const std::exception_ptr& error);
World* CurrentWorldOrNull();
World& CurrentWorld();
void PostToWorld(World& world, std::function<void()> job);
void RegisterTaskFrame(World& world, TaskFrameLink& link);
void ParkTaskFrame(World& world, std::coroutine_handle<> frame, WaitRequest request);

class TaskStateBase {
public:
    explicit TaskStateBase(World* w) : world(w) {}
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    // Marks the task done and posts its continuations to the world's main-thread queue.
    // `self` keeps the state alive until they have run.
    void Complete(std::shared_ptr<TaskStateBase> self);
    // Runs the continuations in the order they were added (the main-thread queue's job of a
    // completed task; `self` is this state); one that throws leaves the rest unrun.
    void RunContinuations(const std::shared_ptr<TaskStateBase>& self);
    // The first two are kept in the state itself: most tasks have one awaiter.
    void AddContinuation(const Continuation& continuation) {
        if (continuationCount < kKeptContinuations) {
            keptContinuations[continuationCount] = continuation;
        } else {
            moreContinuations.push_back(continuation);
        }
        ++continuationCount;
    }
    World& TargetWorld() { return world != nullptr ? *world : CurrentWorld(); }

    World* world;
    bool completed = false;
    bool observed = false;
    std::exception_ptr error;

protected:
    // The ContinueWith callback of that index; it is dropped once it has run.
    virtual void RunCallback(std::uint32_t index, const std::shared_ptr<TaskStateBase>& self) = 0;
    virtual void DropCallbacks() noexcept = 0;

private:
    static constexpr std::uint32_t kKeptContinuations = 2;
    std::uint32_t continuationCount = 0;
    std::array<Continuation, kKeptContinuations> keptContinuations{};
    std::vector<Continuation> moreContinuations;
};

// The ContinueWith callbacks of a task, the first kept in the state.
template <typename T>
class TaskCallbacks : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    using Callback = std::function<void(const Task<T>&)>;

    void AddCallback(Callback callback) {
        const std::uint32_t index = callbackCount++;
        if (index == 0) {
            firstCallback = std::move(callback);
        } else {
            moreCallbacks.push_back(std::move(callback));
        }
        Continuation continuation;
        continuation.kind = Continuation::Kind::Callback;
        continuation.serial = index;
        AddContinuation(continuation);
    }

protected:
    void RunCallback(std::uint32_t index, const std::shared_ptr<TaskStateBase>& self) final;
    void DropCallbacks() noexcept final {
        firstCallback = nullptr;
        moreCallbacks.clear();
        callbackCount = 0;
    }

private:
    std::uint32_t callbackCount = 0;
    Callback firstCallback;
    std::vector<Callback> moreCallbacks;
};

template <typename T>
class TaskState final : public TaskCallbacks<T> {
public:
    using TaskCallbacks<T>::TaskCallbacks;
    std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskCallbacks<void> {
public:
    using TaskCallbacks<void>::TaskCallbacks;
};

// A task's state, from the frame pool.
template <typename T>
std::shared_ptr<TaskState<T>> MakeTaskState(World* world) {
    return std::allocate_shared<TaskState<T>>(FramePoolAllocator<TaskState<T>>(), world);
}

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept {
        state->observed = true;
        return state->completed;
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        state->AddContinuation(h.promise().MakeContinuation(h));
    }
    T await_resume() const {
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return *state->value;
    }
};

template <typename T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : world(&CurrentWorld()), state(MakeTaskState<T>(world)) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() = default;  // the link leaves the world's list

    // Frames come from the same size-classed free lists as routines'.
    static void* operator new(std::size_t size) { return FramePool::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Give(frame, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        TaskPromiseBase* promise;
        // Completes the task and lets the frame end: nothing ever resumes a finished task.
        bool await_ready() noexcept {
            promise->state->Complete(promise->state);
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    // The awaitables' side.
    void Park(std::coroutine_handle<> self, WaitRequest request) { ParkTaskFrame(*world, self, std::move(request)); }
    Continuation MakeContinuation(std::coroutine_handle<> self) { return Continuation::OfFrame(self.address()); }

protected:
    void Register(void* frame) {
        link.frame = frame;
        RegisterTaskFrame(*world, link);
    }

    World* world;
    std::shared_ptr<TaskState<T>> state;
    TaskFrameLink link;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() noexcept {}
};

template <typename T>
class TaskBase {
public:
    [[nodiscard]] bool valid() const { return static_cast<bool>(state_); }
    [[nodiscard]] bool IsCompleted() const { return state_->completed; }
    [[nodiscard]] bool IsFaulted() const {
        state_->observed = true;
        return state_->completed && state_->error != nullptr;
    }
    [[nodiscard]] bool IsCompletedSuccessfully() const {
        state_->observed = true;
        return state_->completed && state_->error == nullptr;
    }
    [[nodiscard]] std::exception_ptr Exception() const {
        state_->observed = true;
        return state_->error;
    }
    // What() of the failure, or empty.
    [[nodiscard]] std::string ErrorMessage() const {
        state_->observed = true;
        return state_->error ? ErrorMessageOf(state_->error) : std::string();
    }
    // Runs `callback` from the frame pump once the task completes (at the next pump when it
    // already has).
    void ContinueWith(std::function<void(const Task<T>&)> callback) const;

    TaskAwaiter<T> operator co_await() const noexcept { return TaskAwaiter<T>{state_}; }

    // A task that has already failed with `error`.
    static Task<T> FromException(std::exception_ptr error);

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<TaskState<T>> s) : state_(std::move(s)) {}
    void RequireCompleted() const {
        if (!state_->completed) throw std::logic_error("the result of a task that has not completed");
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
    }
    std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

template <typename T>
class Task final : public detail::TaskBase<T> {
public:
    using promise_type = detail::TaskPromise<T>;
    Task() = default;

    // The value; rethrows the failure. REQUIRES: completed (else std::logic_error).
    [[nodiscard]] const T& Result() const {
        this->RequireCompleted();
        return *this->state_->value;
    }

    static Task FromResult(T value) {
        auto s = detail::MakeTaskState<T>(detail::CurrentWorldOrNull());
        s->value.emplace(std::move(value));
        s->completed = true;
        return Task(std::move(s));
    }

private:
    template <typename>
    friend class detail::TaskBase;
    template <typename>
    friend class detail::TaskPromise;
    template <typename>
    friend class TaskCompletionSource;
    template <typename>
    friend class detail::TaskCallbacks;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : detail::TaskBase<T>(std::move(s)) {}
};

template <>
class Task<void> final : public detail::TaskBase<void> {
public:
    using promise_type = detail::TaskPromise<void>;
    Task() = default;

    // Rethrows the failure. REQUIRES: completed (else std::logic_error).
    void Result() const { RequireCompleted(); }

    static Task CompletedTask() {
        auto s = detail::MakeTaskState<void>(detail::CurrentWorldOrNull());
        s->completed = true;
        return Task(std::move(s));
    }

private:
    template <typename>
    friend class detail::TaskBase;
    template <typename>
    friend class detail::TaskPromise;
    template <typename>
    friend class TaskCompletionSource;
    template <typename>
    friend class detail::TaskCallbacks;
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : detail::TaskBase<void>(std::move(s)) {}
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    this->Register(std::coroutine_handle<TaskPromise<T>>::from_promise(*this).address());
    return Task<T>(this->state);
}

inline Task<void> TaskPromise<void>::get_return_object() {
    Register(std::coroutine_handle<TaskPromise<void>>::from_promise(*this).address());
    return Task<void>(state);
}

template <typename T>
Task<T> TaskBase<T>::FromException(std::exception_ptr error) {
    auto s = MakeTaskState<T>(CurrentWorldOrNull());
    s->error = std::move(error);
    s->completed = true;
    return Task<T>(std::move(s));
}

template <typename T>
void TaskBase<T>::ContinueWith(std::function<void(const Task<T>&)> callback) const {
    state_->observed = true;
    if (state_->completed) {
        PostToWorld(state_->TargetWorld(), [s = state_, cb = std::move(callback)] { cb(Task<T>(s)); });
        return;
    }
    // The callback holds nothing of the state: the completion hands it the task when it runs.
    state_->AddCallback(std::move(callback));
}

template <typename T>
void TaskCallbacks<T>::RunCallback(std::uint32_t index, const std::shared_ptr<TaskStateBase>& self) {
    Callback& kept = index == 0 ? firstCallback : moreCallbacks[index - 1];
    const Callback run = std::move(kept);
    kept = nullptr;
    run(Task<T>(std::static_pointer_cast<TaskState<T>>(self)));
}

}  // namespace detail

// The producer side of a Task: completed by whoever owns the operation (a service pump, a
// listener). Completing from the main thread posts the continuations; they run from the pump.
template <typename T = void>
class TaskCompletionSource {
public:
    explicit TaskCompletionSource(World& world) : state_(detail::MakeTaskState<T>(&world)) {}

    [[nodiscard]] Task<T> GetTask() const { return Task<T>(state_); }
    [[nodiscard]] bool IsCompleted() const { return state_->completed; }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (!TrySetResult(std::move(value))) throw std::logic_error("the task is already completed");
    }
    template <typename U = T>
        requires(std::is_void_v<U>)
    void SetResult() {
        if (!TrySetResult()) throw std::logic_error("the task is already completed");
    }
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (state_->completed) return false;
        state_->value.emplace(std::move(value));
        state_->Complete(state_);
        return true;
    }
    template <typename U = T>
        requires(std::is_void_v<U>)
    bool TrySetResult() {
        if (state_->completed) return false;
        state_->Complete(state_);
        return true;
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) throw std::logic_error("the task is already completed");
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->completed) return false;
        state_->error = std::move(error);
        state_->Complete(state_);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
