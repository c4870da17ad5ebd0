// The frame order, clocks, service pumps, the main-thread queue and quit.
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/task.h"

namespace {

using engine::World;
using Trace = std::vector<std::string>;

// Steps worlds by hand and checks the order of work within a frame, how the clocks advance and
// what still runs after quit. The probes push a word into a trace from each callback, so a whole
// frame can be compared as one list. A probe uses its trace pointer unchecked, so the pointer must
// be set before the world steps or destroys the probe.
class FrameProbe : public engine::Component {
public:
    Trace* trace = nullptr;

    // One pass through the loop spans a single frame: "routine" is recorded after Update, and "end
    // of frame" after LateUpdate.
    engine::Routine EveryPhase() {
        for (;;) {
            co_await engine::NextFrame();
            trace->push_back("routine");
            co_await engine::EndOfFrame();
            trace->push_back("end of frame");
        }
    }

protected:
    void Start() override { trace->push_back("Start"); }
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
    void OnDestroy() override { trace->push_back("OnDestroy"); }
};

// Records a word of its own, so the destruction of the victim can't be mistaken for the OnDestroy
// of FrameProbe.
class DestroyProbe : public engine::Component {
public:
    Trace* trace = nullptr;

protected:
    void OnDestroy() override { trace->push_back("deferred destroy"); }
};

TEST(World, OneFrameRunsItsStepsInOrder) {
    Trace trace;  // outlives the world, whose teardown still records
    World world;
    engine::WorldScope scope(world);
    auto& probe = engine::GameObject::Create("probe").AddComponent<FrameProbe>();
    probe.trace = &trace;
    probe.StartRoutine(probe.EveryPhase());
    auto pump = world.AddServicePump([&] { trace.push_back("service pump"); });
    auto animation = world.AddAnimationPass([&] { trace.push_back("animation"); });
    world.PostToMainThread([&] { trace.push_back("main-thread job"); });
    auto& victim = engine::GameObject::Create("victim").AddComponent<DestroyProbe>();
    victim.trace = &trace;
    // A delay of zero still waits for the delayed-call step of the frame. Destroy only marks the
    // victim there: LateUpdate and the end of frame come first, and its OnDestroy is recorded
    // last.
    probe.Invoke([&] {
        trace.push_back("delayed call");
        engine::Destroy(victim.gameObject());
    }, 0.0f);
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"service pump", "main-thread job", "Start", "Update", "routine", "delayed call",
                            "animation", "LateUpdate", "end of frame", "deferred destroy"}));
}

TEST(World, ServicePumpsRunInOrderAndWorkQueuedDuringDeliveryWaitsAFrame) {
    World world;
    Trace trace;
    std::vector<std::string> queue{"first"};
    auto a = world.AddServicePump([&] {
        std::vector<std::string> deliver;
        // The swap empties the queue before delivery, so an item requeued in the loop waits for
        // the next frame. Looping over the queue itself would break, as push_back can invalidate
        // the iterators.
        deliver.swap(queue);
        for (const auto& item : deliver) {
            trace.push_back("a:" + item);
            queue.push_back("requeued " + item);
        }
    });
    auto b = world.AddServicePump([&] {
        trace.push_back("b");
        world.PostToMainThread([&] {
            trace.push_back("job");
            // A job posted while jobs are running waits a frame. In the second step it runs before
            // that frame's "job", because it was queued earlier.
            world.PostToMainThread([&] { trace.push_back("job posted by a job"); });
        });
    });
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"a:first", "b", "job"}));
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"a:first", "b", "job", "a:requeued first", "b", "job posted by a job", "job"}));
    a.Unsubscribe();
    world.Step(0.1f);
    EXPECT_EQ(trace.back(), "job");
}

TEST(World, ClocksUnderManualTime) {
    engine::ManualUtcClock backend(1'000'000'000);
    // The clock starts from microseconds: 1,000,000,000 of them read as 1,000,000 milliseconds.
    // Four frames of 0.25 s add 1,000, and the device clock runs 250 behind.
    World world({.backendClock = &backend, .deviceSkewMillis = -250});
    world.RunFrames(4, 0.25f);
    EXPECT_EQ(backend.NowMillis(), 1'000'000 + 1'000);
    EXPECT_EQ(world.DeviceNowMillis(), 1'000'000 + 1'000 - 250);
    EXPECT_EQ(world.time().frameCount, 4);
    EXPECT_DOUBLE_EQ(world.time().realtimeSinceStartup, 1.0);

    world.SetTimeScale(0.5f);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.25f);
    // Scaled time gains only half of the step, 1.0 + 0.125, while unscaled time gains all of it,
    // 1.0 + 0.25.
    EXPECT_DOUBLE_EQ(world.time().timeAsDouble, 1.125);
    EXPECT_DOUBLE_EQ(world.time().unscaledTimeAsDouble, 1.25);
    EXPECT_EQ(backend.NowMillis(), 1'000'000 + 1'250);  // the backend follows unscaled steps

    // A harness stepping several worlds advances the shared clock itself.
    World follower({.backendClock = &backend, .advanceBackendClock = false});
    follower.RunFrames(3, 1.0f);
    EXPECT_EQ(backend.NowMillis(), 1'000'000 + 1'250);
}

TEST(World, RunForStepsWholeFrames) {
    struct Row {
        double seconds;
        float step;
        std::int64_t frames;
    };
    // A part of a frame counts as a whole one: 1.05 s in steps of 0.5 gives 3. The 0.7 row guards
    // against rounding error: 0.7f lies slightly below 0.7, so plainly rounding the quotient up
    // would give 2.
    const Row rows[] = {{1.0, 0.1f, 10}, {3.0, 1.0f / 60.0f, 180}, {0.7, 0.7f, 1}, {1.05, 0.5f, 3}, {0.0, 0.1f, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        World world;
        EXPECT_EQ(world.RunFor(row.seconds, row.step), row.frames);
        EXPECT_EQ(world.time().frameCount, row.frames);
    }
}

TEST(World, TimeReadsTheCurrentWorld) {
    World a({.name = "a"});
    World b({.name = "b"});
    a.RunFrames(3, 0.5f);
    b.Step(0.25f);
    engine::WorldScope inA(a);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(engine::Time::time(), 1.5f);
    // Scopes nest, and the innermost one decides which world Time reads: b from here on, although
    // a's scope is still open.
    engine::WorldScope inB(b);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f);
    EXPECT_EQ(&World::Current(), &b);
}

TEST(World, AfterQuitTheWorldStillPumps) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    auto& probe = engine::GameObject::Create("probe").AddComponent<FrameProbe>();
    probe.trace = &trace;
    int pumped = 0;
    auto pump = world.AddServicePump([&] { ++pumped; });
    world.SimulateQuit();
    EXPECT_TRUE(world.isQuitting());
    // Quitting destroys the probe at once, without a step. It never had a frame, so neither Start
    // nor Update is in the trace.
    EXPECT_EQ(trace, (Trace{"OnDestroy"}));
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(pumped, 2);
    EXPECT_EQ(world.scenes().GetActiveScene().rootCount(), 0u);
}

}  // namespace
