// Starting a job's thread away from its creator's CPU.
#include "engine/job.h"

#include <sched.h>

#include <cerrno>
#include <system_error>

namespace engine::detail {

namespace {

struct Start {
    void (*run)(void*);
    void* argument;
    cpu_set_t allowed;  // every CPU the creator may use
    bool widen;
};

void* Run(void* raw) {
    const Start start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    // Placed now: from here on the kernel may move it anywhere its creator could go.
    if (start.widen) ::pthread_setaffinity_np(::pthread_self(), sizeof start.allowed, &start.allowed);
    start.run(start.argument);
    return nullptr;
}

}  // namespace

pthread_t StartAwayFromHere(void (*run)(void*), void* argument) {
    auto* start = new Start{run, argument, {}, false};
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    const int here = ::sched_getcpu();
    if (here >= 0 && ::sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0) {
        cpu_set_t away = start->allowed;
        CPU_CLR(here, &away);
        if (CPU_COUNT(&away) > 0 && ::pthread_attr_setaffinity_np(&attributes, sizeof away, &away) == 0) {
            start->widen = true;
        }
    }
    pthread_t thread{};
    int error = ::pthread_create(&thread, &attributes, Run, start);
    if (error != 0 && start->widen) {
        // A placement the system refuses is no reason to run the work nowhere.
        ::pthread_attr_destroy(&attributes);
        ::pthread_attr_init(&attributes);
        start->widen = false;
        error = ::pthread_create(&thread, &attributes, Run, start);
    }
    ::pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete start;
        throw std::system_error(error, std::generic_category(), "a job's thread could not start");
    }
    return thread;
}

void JoinThread(pthread_t thread) { ::pthread_join(thread, nullptr); }

}  // namespace engine::detail
