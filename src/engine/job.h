// Work run on a thread of its own, started away from the CPU of the thread that starts it; the
// start-up's loaders use it in place of std::async.
//
// A new thread is queued where the kernel puts it, and here that is often the busy creator's own
// CPU, where it waits for the next balancing tick (about 4 ms: the two halves of one loader ran
// one after the other). So the thread is made allowed on every CPU its creator may use except
// the one the creator is on (the kernel picks among those), and allowed on all of them again as
// soon as it runs. And whoever comes first runs the work: a get() that finds the work not yet
// begun runs it on the waiting thread (which would only wait) and the job's thread, once it
// starts, finds nothing left to do.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <pthread.h>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Starts `run(argument)` on a new thread as above; throws std::system_error as std::thread does.
pthread_t StartAwayFromHere(void (*run)(void*), void* argument);
void JoinThread(pthread_t thread);
}  // namespace detail

// The result of work started by StartJob. Like the future of std::async: get() gives the value
// or rethrows the work's exception, and destroying a job waits for its thread (which runs the
// work then if no get() took it). The work runs once, on the job's thread or in get().
template <typename R>
class [[nodiscard]] Job {
public:
    Job(Job&& other) noexcept
        : state(std::move(other.state)), result(std::move(other.result)), thread(other.thread), running(other.running) {
        other.running = false;
    }
    Job& operator=(Job&&) = delete;
    Job(const Job&) = delete;
    ~Job() { Join(); }

    // Runs the work on the calling thread if neither the job's thread nor a get() has begun it.
    void RunHereIfNotBegun() { state->RunOnce(); }

    R get() {
        struct Joiner {
            Job& job;
            ~Joiner() { job.Join(); }
        } joiner{*this};
        state->RunOnce();
        return result.get();
    }

private:
    struct State {
        std::packaged_task<R()> task;
        std::atomic<bool> taken{false};
        void RunOnce() {
            if (!taken.exchange(true, std::memory_order_acq_rel)) task();
        }
    };

    template <typename F>
    friend Job<std::invoke_result_t<std::decay_t<F>&>> StartJob(F&& work);
    explicit Job(std::unique_ptr<State> s) : state(std::move(s)), result(state->task.get_future()) {}

    void Join() {
        if (!running) return;
        running = false;
        detail::JoinThread(thread);
    }

    std::unique_ptr<State> state;  // read by the thread until it is joined
    std::future<R> result;
    pthread_t thread{};
    bool running = false;
};

template <typename F>
Job<std::invoke_result_t<std::decay_t<F>&>> StartJob(F&& work) {
    using R = std::invoke_result_t<std::decay_t<F>&>;
    using State = typename Job<R>::State;
    auto state = std::make_unique<State>();
    state->task = std::packaged_task<R()>(std::forward<F>(work));
    State* shared = state.get();
    Job<R> job(std::move(state));
    job.thread = detail::StartAwayFromHere([](void* argument) { static_cast<State*>(argument)->RunOnce(); }, shared);
    job.running = true;
    return job;
}

}  // namespace engine
