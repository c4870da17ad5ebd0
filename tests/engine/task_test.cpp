// Tasks: eager start, resumption only from the frame pump, failures and fire-and-forget logging.
#include "engine/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/world.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using engine::World;
using Trace = std::vector<std::string>;

struct Fixture {
    World world;
    engine::WorldScope scope{world};
    std::vector<std::string> errors;
    engine::Subscription sink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Error) errors.push_back(r.message);
    });
    Fixture() { world.log().SetConsoleLevel(engine::LogLevel::None); }
};

// Marks where in the frame things happen: the pump comes before every Update.
class UpdateMarker : public engine::Component {
public:
    Trace* trace = nullptr;

protected:
    void Update() override { trace->push_back("Update"); }
};

Task<int> AddOne(Trace* trace, Task<int> source) {
    trace->push_back("begin");
    const int value = co_await source;
    trace->push_back("resumed with " + std::to_string(value));
    co_return value + 1;
}

TEST(Task, StartsEagerlyAndResumesOnlyFromThePump) {
    Fixture f;
    Trace trace;
    f.world.objects().CreateGameObject("marker", nullptr).AddComponent<UpdateMarker>().trace = &trace;
    f.world.Step(0.1f);
    trace.clear();

    TaskCompletionSource<int> source(f.world);
    Task<int> task = AddOne(&trace, source.GetTask());
    EXPECT_EQ(trace, (Trace{"begin"}));
    source.SetResult(41);
    EXPECT_EQ(trace, (Trace{"begin"}));  // never inside the call that completed it
    EXPECT_FALSE(task.IsCompleted());
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"begin", "resumed with 41", "Update"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
}

TEST(Task, AwaitingACompletedTaskContinuesAtOnce) {
    Fixture f;
    Trace trace;
    Task<int> task = AddOne(&trace, Task<int>::FromResult(1));
    EXPECT_EQ(trace, (Trace{"begin", "resumed with 1"}));
    EXPECT_EQ(task.Result(), 2);
}

Task<std::string> Echo(std::string text) {
    co_await engine::Delay(0.2);
    co_return text;
}

Task<std::string> Chain(Trace* trace) {
    // A temporary argument and a temporary task inside co_await expressions.
    std::string a = co_await Echo(std::string("a long text that does not fit the small buffer"));
    trace->push_back(a);
    co_return a + "!";
}

TEST(Task, DelayUsesTheUnscaledClock) {
    Fixture f;
    Trace trace;
    f.world.SetTimeScale(0.0f);  // game time stands still; Delay does not
    Task<std::string> task = Chain(&trace);
    f.world.Step(0.1f);
    EXPECT_FALSE(task.IsCompleted());
    f.world.Step(0.1f);  // the delay ends at this frame's routine step...
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(task.IsCompleted());
    f.world.Step(0.1f);  // ...and the awaiting task resumes from the next pump
    EXPECT_EQ(trace.size(), 1u);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "a long text that does not fit the small buffer!");
}

Task<void> Fails(Task<int> source) {
    co_await source;
    throw engine::TaskError("permission denied at users/u2");
}

Task<std::string> Catches(Task<void> inner) {
    try {
        co_await inner;
    } catch (const engine::TaskError& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "not caught";
}

TEST(Task, FailuresTravelThroughAwaitAndResult) {
    Fixture f;
    TaskCompletionSource<int> source(f.world);
    Task<void> failing = Fails(source.GetTask());
    Task<std::string> catching = Catches(failing);
    source.SetResult(0);
    f.world.RunFrames(3, 0.1f);
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.ErrorMessage(), "permission denied at users/u2");
    EXPECT_THROW(failing.Result(), engine::TaskError);
    EXPECT_EQ(catching.Result(), "caught: permission denied at users/u2");
    EXPECT_TRUE(f.errors.empty());
}

TEST(Task, AFailureNobodyObservesIsLoggedOnce) {
    Fixture f;
    TaskCompletionSource<int> source(f.world);
    (void)Fails(source.GetTask());  // fire and forget
    source.SetResult(0);
    f.world.RunFrames(2, 0.1f);
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_NE(f.errors[0].find("permission denied"), std::string::npos);
}

TEST(Task, ContinueWithRunsFromThePump) {
    Fixture f;
    Trace trace;
    TaskCompletionSource<std::string> source(f.world);
    Task<std::string> task = source.GetTask();
    task.ContinueWith([&trace](const Task<std::string>& t) { trace.push_back("later: " + t.Result()); });
    source.SetResult("v");
    EXPECT_TRUE(trace.empty());
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"later: v"}));
    task.ContinueWith([&trace](const Task<std::string>& t) { trace.push_back("already: " + t.Result()); });
    EXPECT_EQ(trace.size(), 1u);
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"later: v", "already: v"}));
}

// Completed tasks and posted jobs share the main-thread queue, whose room serves frame after
// frame: each frame runs what was posted before it, in posting order, once.
TEST(Task, CompletionsAndPostedJobsRunOnceInPostingOrderFrameAfterFrame) {
    Fixture f;
    Trace trace;
    // Per frame: "job x" posts a job; "task x" completes a task whose continuations were added;
    // "fails x" completes one whose first continuation throws (the rest of it is not run).
    const std::vector<std::vector<std::string>> frames = {
        {"job a", "task t", "job b"},
        {},
        {"task u", "fails v", "job c", "task w"},
        {"job d"},
    };
    std::vector<TaskCompletionSource<int>> sources;
    sources.reserve(16);
    Trace expected;
    std::size_t expectedErrors = 0;
    for (const auto& posts : frames) {
        const std::size_t before = trace.size();
        for (const std::string& post : posts) {
            const std::string name = post.substr(post.find(' ') + 1);
            if (post.starts_with("job")) {
                f.world.PostToMainThread([&trace, name] { trace.push_back("job " + name); });
                expected.push_back("job " + name);
                continue;
            }
            TaskCompletionSource<int>& source = sources.emplace_back(f.world);
            const bool fails = post.starts_with("fails");
            source.GetTask().ContinueWith([&trace, name, fails](const Task<int>&) {
                trace.push_back(name + " first");
                if (fails) throw std::runtime_error("continuation of " + name);
            });
            source.GetTask().ContinueWith([&trace, name](const Task<int>&) { trace.push_back(name + " second"); });
            source.SetResult(1);
            expected.push_back(name + " first");
            if (fails) {
                ++expectedErrors;
            } else {
                expected.push_back(name + " second");
            }
        }
        EXPECT_EQ(trace.size(), before) << "nothing runs inside the call that posts it";
        f.world.Step(0.1f);
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(f.errors.size(), expectedErrors);
    }
    f.world.Step(0.1f);
    EXPECT_EQ(trace, expected) << "nothing runs twice";
}

TEST(Task, ACompletionSourceCompletesOnce) {
    Fixture f;
    TaskCompletionSource<void> source(f.world);
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(engine::TaskError("late"))));
    EXPECT_THROW(source.SetResult(), std::logic_error);
    EXPECT_TRUE(source.GetTask().IsCompletedSuccessfully());
    TaskCompletionSource<int> pending(f.world);
    EXPECT_THROW((void)pending.GetTask().Result(), std::logic_error);
}

Task<int> NeverEnds(Task<int> source, std::shared_ptr<int> held) {
    const int v = co_await source;
    co_return v + *held;
}

TEST(Task, ARequestThatNeverCompletesIsReleasedWithTheWorld) {
    auto held = std::make_shared<int>(1);
    {
        Fixture f;
        TaskCompletionSource<int> source(f.world);
        Task<int> task = NeverEnds(source.GetTask(), held);
        f.world.RunFrames(3, 0.1f);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);  // the suspended frame was destroyed with its world
}

Task<int> AwaitNamed(Trace* trace, std::string name, Task<int> source) {
    const int v = co_await source;
    trace->push_back(name + " got " + std::to_string(v));
    co_return v;
}

engine::Routine AwaitNamedInRoutine(Trace* trace, std::string name, Task<int> task) {
    const int v = co_await task;
    trace->push_back(name + " got " + std::to_string(v));
}

// A task's state keeps what its completion resumes (awaiting tasks, awaiting routines, ContinueWith
// callbacks), the first two in place and the rest beside: whatever the mix, they run in the order
// they were added; a routine stopped (and reaped) meanwhile is skipped; a callback that throws
// leaves the rest unrun; and what the callbacks hold is released once they ran or were dropped,
// while the state itself lives on.
TEST(Task, ContinuationsOfEveryKindRunInTheOrderAdded) {
    // t: a task awaits; r: a routine awaits; s: a routine awaits and is stopped; c: a callback;
    // x: a callback that throws.
    const std::vector<std::string> cases = {"t", "r", "c", "tc", "crt", "tttt", "ctrcs", "rcxtc", "xc", "ccccc", "scr", "ssrt"};
    for (const std::string& kinds : cases) {
        SCOPED_TRACE(kinds);
        Fixture f;
        Trace trace;
        Trace updates;
        auto& owner = f.world.objects().CreateGameObject("owner", nullptr).AddComponent<UpdateMarker>();
        owner.trace = &updates;
        TaskCompletionSource<int> source(f.world);
        auto held = std::make_shared<int>(0);
        std::vector<Task<int>> tasks;
        Trace expected;
        bool thrown = false;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const char kind = kinds[i];
            const std::string name = std::string(1, kind) + std::to_string(i);
            if (kind == 't') tasks.push_back(AwaitNamed(&trace, name, source.GetTask()));
            if (kind == 'r' || kind == 's') {
                auto handle = owner.StartRoutine(AwaitNamedInRoutine(&trace, name, source.GetTask()));
                if (kind == 's') owner.StopRoutine(handle);
            }
            if (kind == 'c' || kind == 'x') {
                source.GetTask().ContinueWith([&trace, name, held, fails = kind == 'x'](const Task<int>& t) {
                    trace.push_back(name + " got " + std::to_string(t.Result()));
                    if (fails) throw std::runtime_error("continuation " + name);
                });
            }
            if (!thrown && kind != 's') expected.push_back(name + " got 5");
            thrown = thrown || kind == 'x';
        }
        f.world.Step(0.1f);  // the stopped routines are reaped
        source.SetResult(5);
        EXPECT_TRUE(trace.empty());
        f.world.Step(0.1f);
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(f.errors.size(), thrown ? 1u : 0u);
        EXPECT_EQ(held.use_count(), 1) << "the callbacks still hold what they captured";
        f.world.Step(0.1f);
        EXPECT_EQ(trace, expected) << "nothing runs twice";
    }
}

// Tasks still suspended when their world goes are destroyed with it, each once, whichever of
// them ended before (the first registered, the last, one between, all).
TEST(Task, TasksLeftSuspendedGoWithTheirWorldWhicheverEndedBefore) {
    const std::vector<std::vector<bool>> cases = {
        {false, false, false}, {true, false, false}, {false, true, false},
        {false, false, true},  {true, false, true},  {true, true, true},
    };
    for (const auto& ends : cases) {
        auto held = std::make_shared<int>(1);
        {
            Fixture f;
            std::vector<TaskCompletionSource<int>> sources;
            std::vector<Task<int>> tasks;
            long suspended = 0;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                sources.emplace_back(f.world);
                tasks.push_back(NeverEnds(sources[i].GetTask(), held));
            }
            for (std::size_t i = 0; i < ends.size(); ++i) {
                if (ends[i]) {
                    sources[i].SetResult(1);
                } else {
                    ++suspended;
                }
            }
            f.world.RunFrames(2, 0.1f);
            for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(tasks[i].IsCompleted(), ends[i]) << i;
            EXPECT_EQ(held.use_count(), 1 + suspended);
        }
        EXPECT_EQ(held.use_count(), 1);
    }
}

engine::Routine AwaitInRoutine(Trace* trace, Task<int> task) {
    trace->push_back("routine waits");
    const int v = co_await task;
    trace->push_back("routine got " + std::to_string(v));
}

TEST(Task, ARoutineAwaitingATaskResumesFromThePumpUnlessStopped) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped meanwhile" : "running");
        Fixture f;
        Trace trace;
        auto& owner = f.world.objects().CreateGameObject("owner", nullptr).AddComponent<UpdateMarker>();
        owner.trace = &trace;
        f.world.Step(0.1f);
        trace.clear();
        TaskCompletionSource<int> source(f.world);
        auto handle = owner.StartRoutine(AwaitInRoutine(&trace, source.GetTask()));
        source.SetResult(7);
        if (stop) owner.StopRoutine(handle);
        f.world.Step(0.1f);
        if (stop) {
            EXPECT_EQ(trace, (Trace{"routine waits", "Update"}));
        } else {
            EXPECT_EQ(trace, (Trace{"routine waits", "routine got 7", "Update"}));
        }
    }
}

}  // namespace
