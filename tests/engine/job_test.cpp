#include "engine/job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whoever takes it, a job's work runs once: on its thread, in get(), in RunHereIfNotBegun() or
// when the job is dropped without a get(). Many jobs at once make every taker win some.
TEST(Job, TheWorkRunsOnceWhoeverTakesIt) {
    struct Case {
        const char* name;
        bool runHereFirst;
        bool get;
    };
    const std::vector<Case> cases = {
        {"got", false, true},
        {"run here, then got", true, true},
        {"run here, never got", true, false},
        {"never got", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        constexpr int kJobs = 200;
        std::vector<std::atomic<int>> runs(kJobs);
        std::atomic<int> onTheCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        {
            std::vector<engine::Job<int>> jobs;
            for (int i = 0; i < kJobs; ++i) {
                jobs.push_back(engine::StartJob([&runs, &onTheCaller, caller, i] {
                    runs[i].fetch_add(1);
                    if (std::this_thread::get_id() == caller) onTheCaller.fetch_add(1);
                    return i * 3;
                }));
            }
            for (int i = 0; i < kJobs; ++i) {
                if (row.runHereFirst) jobs[i].RunHereIfNotBegun();
                if (row.get) {
                    EXPECT_EQ(jobs[i].get(), i * 3);
                }
            }
        }  // dropping a job waits for its thread
        for (int i = 0; i < kJobs; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
        if (!row.get && !row.runHereFirst) {
            EXPECT_EQ(onTheCaller.load(), 0);
        }
    }
}

TEST(Job, AFailureIsRethrownByGetWhereverTheWorkRan) {
    for (const bool runHereFirst : {false, true}) {
        SCOPED_TRACE(runHereFirst ? "run here first" : "got");
        auto job = engine::StartJob([]() -> std::string { throw std::runtime_error("the content is broken"); });
        if (runHereFirst) job.RunHereIfNotBegun();
        try {
            (void)job.get();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "the content is broken");
        }
    }
}

// Work the job's thread has begun is waited for, not run a second time.
TEST(Job, GetWaitsForWorkItsThreadHasBegun) {
    std::atomic<bool> begun{false};
    std::atomic<bool> release{false};
    auto job = engine::StartJob([&] {
        begun = true;
        while (!release) std::this_thread::yield();
        return std::this_thread::get_id();
    });
    while (!begun) std::this_thread::yield();
    job.RunHereIfNotBegun();  // returns at once: begun elsewhere
    release = true;
    EXPECT_NE(job.get(), std::this_thread::get_id());
}

}  // namespace
