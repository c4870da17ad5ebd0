// Routines: synchronous start, every wait, stopping rules, nesting and reaping.
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/task.h"
#include "engine/world.h"

namespace {

using engine::Routine;
using engine::World;
using Trace = std::vector<std::string>;

class Host : public engine::Component {
protected:
    void Update() override {
        if (trace != nullptr) trace->push_back("Update");
    }

public:
    // While this is null, Update writes nothing, so a trace holds just what the routines record.
    Trace* trace = nullptr;
};

// Member order matters: the scope needs the world, the object needs both, and the sink appends to
// warnings, so warnings is built first. Destruction runs in reverse, so the sink goes before the
// vector it writes to.
struct Fixture {
    World world;
    engine::WorldScope scope{world};
    engine::GameObject& object = world.objects().CreateGameObject("host", nullptr);
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> warnings;
    // The lambda holds this, so a Fixture has to stay where it was built. Errors rank above
    // warnings and are collected here too, which the escaping-exception test relies on.
    engine::Subscription sink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (r.level >= engine::LogLevel::Warning) warnings.push_back(r.message);
    });
    Fixture() { world.log().SetConsoleLevel(engine::LogLevel::None); }
};

// Leaves count + 1 entries if it runs to its end: "begin" during StartRoutine, then one per frame.
// It ends in the same frame as its last step, since no wait follows.
Routine Steps(Trace* trace, int count) {
    trace->push_back("begin");
    for (int i = 1; i <= count; ++i) {
        co_await engine::NextFrame();
        trace->push_back("step " + std::to_string(i));
    }
}

TEST(Routine, RunsSynchronouslyToItsFirstWaitThenOnceAFrame) {
    Fixture f;
    Trace trace;
    auto handle = f.host.StartRoutine(Steps(&trace, 2));
    EXPECT_EQ(trace, (Trace{"begin"}));
    EXPECT_TRUE(handle.IsRunning());
    f.world.Step(0.1f);
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"begin", "step 1", "step 2"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Writes the frame number on resuming. Callers start the target at -1, so a negative value means
// the wait is still pending.
Routine WaitThenMark(float seconds, bool realtime, std::int64_t* resumedFrame) {
    if (realtime) {
        co_await engine::WaitSecondsRealtime(seconds);
    } else {
        co_await engine::WaitSeconds(seconds);
    }
    *resumedFrame = engine::Time::frameCount();
}

TEST(Routine, WaitSecondsResumesOnTheFirstFrameThatReachesTheTarget) {
    struct Row {
        const char* name;
        float seconds;
        float step;
        float timeScale;
        bool realtime;
        std::int64_t frame;
    };
    // The frame is the first at which the summed, scaled steps reach the wait. For 0.25 at 0.1 a
    // step the sums are 0.1, 0.2, 0.3, so frame 3. At half time scale each step counts 0.05, so
    // 0.5 takes 10. Three steps of 0.0999 give 0.2997, short by 0.0003, so a fourth is needed.
    const Row rows[] = {
        {"exact multiple", 0.5f, 0.1f, 1.0f, false, 5},
        {"between frames rounds up", 0.25f, 0.1f, 1.0f, false, 3},
        {"step longer than the wait", 0.3f, 0.5f, 1.0f, false, 1},
        {"zero waits for the next frame", 0.0f, 0.1f, 1.0f, false, 1},
        {"half time scale doubles the frames", 0.5f, 0.1f, 0.5f, false, 10},
        {"realtime ignores the time scale", 0.5f, 0.1f, 0.5f, true, 5},
        // Three steps of 0.1f sum a hair short of 0.3f: within a millionth of the wait is reached.
        {"float steps a hair short", 0.3f, 0.1f, 1.0f, false, 3},
        {"float steps a hair short, realtime", 0.7f, 0.1f, 1.0f, true, 7},
        {"short by more than a millionth", 0.3f, 0.0999f, 1.0f, false, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.world.SetTimeScale(row.timeScale);
        std::int64_t resumed = -1;
        f.host.StartRoutine(WaitThenMark(row.seconds, row.realtime, &resumed));
        // The cap of 20 frames keeps a wait that never resumes from hanging the test; resumed then
        // stays -1 and the check fails. Each row has a fresh world, so its frame count starts
        // over.
        for (int i = 0; i < 20 && resumed < 0; ++i) f.world.Step(row.step);
        EXPECT_EQ(resumed, row.frame);
    }
}

Routine WaitFor(Trace* trace, const bool* flag) {
    // The flag comes in by pointer so that the test can change it while the routine waits. The
    // predicate is a local, so it lives in the coroutine's frame for as long as the wait does.
    auto isSet = [flag] { return *flag; };
    co_await engine::WaitUntil(isSet);
    trace->push_back("until");
    co_await engine::WaitFrames(2);
    trace->push_back("frames");
}

TEST(Routine, WaitUntilAndWaitFrames) {
    Fixture f;
    Trace trace;
    bool flag = false;
    f.host.StartRoutine(WaitFor(&trace, &flag));
    f.world.RunFrames(3, 0.1f);
    EXPECT_TRUE(trace.empty());
    flag = true;
    f.world.Step(0.1f);
    // The flag is seen in frame 4, and WaitFrames(2) counts from there: frame 5 adds nothing and
    // frame 6 resumes the routine.
    EXPECT_EQ(trace, (Trace{"until"}));
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"until"}));
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"until", "frames"}));

    // A predicate that already holds continues at once.
    Trace second;
    // No Step follows this start: "until" has to be recorded before StartRoutine returns.
    f.host.StartRoutine(WaitFor(&second, &flag));
    EXPECT_EQ(second, (Trace{"until"}));
}

TEST(Routine, StopRules) {
    struct Row {
        const char* name;
        // A plain function pointer, so the row lambdas capture nothing and reach everything
        // through the Fixture.
        void (*act)(Fixture&);
        bool stillRunning;
    };
    const Row rows[] = {
        {"deactivating the object stops it, reactivating does not restart it",
         [](Fixture& f) {
             // Switching back on matters: a routine that had merely been paused, or was started
             // again, would add entries in the frames that follow and fail the row.
             f.object.SetActive(false);
             f.object.SetActive(true);
         },
         false},
        {"destroying the object stops it at once", [](Fixture& f) { engine::Destroy(f.object); }, false},
        {"destroying the component stops it", [](Fixture& f) { engine::Destroy(f.host); }, false},
        {"StopAllRoutines stops it", [](Fixture& f) { f.host.StopAllRoutines(); }, false},
        {"disabling the component does not stop it", [](Fixture& f) { f.host.SetEnabled(false); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        Trace trace;
        auto handle = f.host.StartRoutine(Steps(&trace, 3));
        row.act(f);
        f.world.RunFrames(3, 0.1f);
        EXPECT_EQ(handle.IsRunning(), false);  // ended one way or the other
        // Three frames are enough for Steps to finish, so the handle reads as ended in each row
        // and cannot tell the cases apart. The trace can: 4 entries if the routine ran on ("begin"
        // and three steps), 1 if it was stopped.
        EXPECT_EQ(trace.size() == 4, row.stillRunning) << trace.size();
    }
}

// Records its own destruction, to see when a routine's frame is destroyed.
struct DestructionProbe {
    Trace* trace;
    ~DestructionProbe() { trace->push_back("frame destroyed"); }
};

Routine StopsItself(Host* host, engine::RoutineHandle* self, Trace* trace) {
    // As a local of the coroutine it is destroyed together with the frame, so its entry dates the
    // destruction, not the call to StopRoutine.
    DestructionProbe probe{trace};
    co_await engine::NextFrame();
    // The handle is read through the pointer after the first wait, because it is assigned when
    // StartRoutine returns. Before that wait the routine would still see the empty handle.
    host->StopRoutine(*self);
    trace->push_back("after stop");  // runs on to the next wait
    co_await engine::NextFrame();
    trace->push_back("never");
}

class ProbeAtLateUpdate : public engine::Component {
public:
    Trace* trace = nullptr;

protected:
    void LateUpdate() override { trace->push_back("LateUpdate"); }
};

TEST(Routine, StoppingFromInsideIsSafeAndTheFrameIsReapedAfterTheFrame) {
    Fixture f;
    Trace trace;
    // The trace has to be set before the first Step, since LateUpdate writes through it without a
    // null check.
    f.object.AddComponent<ProbeAtLateUpdate>().trace = &trace;
    engine::RoutineHandle self;
    self = f.host.StartRoutine(StopsItself(&f.host, &self, &trace));
    f.world.Step(0.1f);
    // The body is still executing in its frame when it stops itself, so the frame cannot be
    // destroyed on the spot. It survives until after LateUpdate, and "never" stays out because the
    // second wait does not resume.
    EXPECT_EQ(trace, (Trace{"after stop", "LateUpdate", "frame destroyed"}));
    f.world.RunFrames(2, 0.1f);
    EXPECT_FALSE(self.IsRunning());
}

TEST(Routine, RefusedWithAWarningOnAnInactiveObject) {
    Fixture f;
    Trace trace;
    f.object.SetActive(false);
    auto handle = f.host.StartRoutine(Steps(&trace, 1));
    EXPECT_FALSE(handle.IsRunning());
    // Not even "begin" is there: calling the coroutine function runs none of its body, and the
    // refused start does not resume it.
    EXPECT_TRUE(trace.empty());
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("inactive"), std::string::npos);
}

Routine Inner(Trace* trace, bool fail) {
    trace->push_back("inner begin");
    co_await engine::NextFrame();
    if (fail) throw std::runtime_error("inner failed");
    trace->push_back("inner end");
}

Routine Outer(Trace* trace, bool fail) {
    trace->push_back("outer begin");
    try {
        // Awaiting a Routine starts it within this one, so its first entry appears before
        // StartRoutine returns. An exception from it surfaces here, in the awaiting routine, where
        // it can be caught like one from a plain call.
        co_await Inner(trace, fail);
    } catch (const std::exception& e) {
        trace->push_back(std::string("caught: ") + e.what());
    }
    trace->push_back("outer after inner");
    co_await engine::NextFrame();
    trace->push_back("outer end");
}

TEST(Routine, NestedRoutineRunsInsideTheOuterOne) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "inner throws" : "inner ends");
        Fixture f;
        Trace trace;
        auto handle = f.host.StartRoutine(Outer(&trace, fail));
        EXPECT_EQ(trace, (Trace{"outer begin", "inner begin"}));
        f.world.Step(0.1f);
        // One Step covers the inner routine's end or failure and the outer one's next part:
        // control returns to the outer routine in the same frame. Its own NextFrame then costs the
        // second Step.
        Trace expected{"outer begin", "inner begin", fail ? "caught: inner failed" : "inner end", "outer after inner"};
        EXPECT_EQ(trace, expected);
        f.world.Step(0.1f);
        expected.push_back("outer end");
        EXPECT_EQ(trace, expected);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST(Routine, StoppingTheOuterRoutineStopsTheNestedOne) {
    Fixture f;
    Trace trace;
    // This handle is for the outer routine; the nested one is waiting at that moment and has no
    // handle of its own here, so it has to be stopped through the outer one.
    auto handle = f.host.StartRoutine(Outer(&trace, false));
    f.host.StopRoutine(handle);
    f.world.RunFrames(3, 0.1f);
    EXPECT_EQ(trace, (Trace{"outer begin", "inner begin"}));
}

Routine Throws(Trace* trace) {
    co_await engine::NextFrame();
    trace->push_back("about to throw");
    throw std::runtime_error("broken routine");
}

TEST(Routine, AnEscapingExceptionEndsItWithAnError) {
    Fixture f;
    Trace trace;
    auto handle = f.host.StartRoutine(Throws(&trace));
    // The exception must not leave Step. It ends the routine and becomes one log record holding
    // the exception's text and the object's name, "host".
    f.world.Step(0.1f);
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("broken routine"), std::string::npos);
    EXPECT_NE(f.warnings[0].find("host"), std::string::npos);
}

class Watcher : public engine::Component {
public:
    int checks = 0;
    engine::Routine WatchUntilReady() {
        // The predicate captures this and touches two members, so it may be called only while the
        // component exists.
        co_await engine::WaitUntil([this] {
            ++checks;
            return ready;
        });
    }
    bool ready = false;
};

TEST(Routine, AWaitingPredicateIsNotCheckedOnceItsOwnerIsGone) {
    Fixture f;
    auto& watcher = f.object.AddComponent<Watcher>();
    // The plain reference cannot be used once the object is destroyed; the Ref can still be
    // tested, and turns false.
    engine::Ref<Watcher> ref = &watcher;
    watcher.StartRoutine(watcher.WatchUntilReady());
    f.world.Step(0.1f);
    const int checksBefore = watcher.checks;
    EXPECT_EQ(checksBefore, 2);  // once when it began, once at the frame's routine step
    engine::Destroy(f.object);
    f.world.RunFrames(2, 0.1f);  // the predicate would read freed memory (the sanitizer build sees it)
    EXPECT_FALSE(ref);
}

TEST(Routine, InvokeRunsOnGameTimeAndCancelInvokesDropsIt) {
    Fixture f;
    Trace trace;
    f.host.Invoke([&trace] { trace.push_back("first"); }, 0.25f);
    f.host.Invoke([&trace] { trace.push_back("second"); }, 0.5f);
    f.host.SetEnabled(false);  // delayed calls survive disabling
    // Three frames bring game time to 0.3: past 0.25, so the first call runs, but short of 0.5, so
    // the second is still pending when it is cancelled. Five more frames reach 0.8 and would show
    // it if it had survived.
    f.world.RunFrames(3, 0.1f);
    EXPECT_EQ(trace, (Trace{"first"}));
    f.host.CancelInvokes();
    f.world.RunFrames(5, 0.1f);
    EXPECT_EQ(trace, (Trace{"first"}));

    f.host.Invoke([&trace] { trace.push_back("after destroy"); }, 0.1f);
    engine::Destroy(f.object);
    f.world.RunFrames(3, 0.1f);
    EXPECT_EQ(trace, (Trace{"first"}));
}

// It has no end of its own, so a handle that stops running shows that something stopped it.
Routine Forever() {
    for (;;) co_await engine::NextFrame();
}

// A component that stops all its routines (as a pooled object does going back to its pool) hands
// its list's room to the next component's first routine: whatever the order of starts, stops and
// hand-overs, each component stops exactly its own routines, and only its own.
TEST(Routine, AListsRoomHandedOnServesItsNewOwnerOnly) {
    // a-c: that host starts a routine; A-C: it stops all its routines; '~' + host: its object is
    // deactivated and activated again; '.': a frame.
    const std::vector<std::string> scripts = {"aAb.", "ab.Ab.a", "aaAbbAba", "aA.bBcCa.b", "abc~aB~cabc", "a~a~ab.A"};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        Fixture f;
        std::vector<Host*> hosts;
        for (const char* name : {"a", "b", "c"}) hosts.push_back(&f.world.objects().CreateGameObject(name, nullptr).AddComponent<Host>());
        // The two tables run in parallel: started[h][r] is the handle of host h's routine r, and
        // running[h][r] is whether it should still run. Entries are kept after a stop, so old
        // handles go on being checked.
        std::vector<std::vector<engine::RoutineHandle>> started(hosts.size());
        std::vector<std::vector<bool>> running(hosts.size());
        for (std::size_t i = 0; i < script.size(); ++i) {
            const char step = script[i];
            if (step == '.') {
                f.world.Step(0.1f);
            } else if (step == '~') {
                // This step takes two characters: ++i moves on to the host's letter, and script[i]
                // below reads that same letter. A script must therefore not end in '~'.
                Host& host = *hosts[script[++i] - 'a'];
                host.gameObject().SetActive(false);
                host.gameObject().SetActive(true);
                running[script[i] - 'a'].assign(started[script[i] - 'a'].size(), false);
            } else if (step >= 'a' && step <= 'c') {
                started[step - 'a'].push_back(hosts[step - 'a']->StartRoutine(Forever()));
                running[step - 'a'].push_back(true);
            } else {
                hosts[step - 'A']->StopAllRoutines();
                running[step - 'A'].assign(started[step - 'A'].size(), false);
            }
            // Each handle of each host is checked after each step. In "aAb." host b starts right
            // after a has stopped everything: a's old handle must stay ended while b's runs, even
            // if b took over the room.
            for (std::size_t h = 0; h < hosts.size(); ++h) {
                for (std::size_t r = 0; r < started[h].size(); ++r) {
                    EXPECT_EQ(started[h][r].IsRunning(), running[h][r]) << "after step " << i << ": host " << h << " routine " << r;
                }
            }
        }
        // A host's StopRoutine stops its own routine, never another host's.
        for (std::size_t h = 0; h < hosts.size(); ++h) {
            for (std::size_t r = 0; r < started[h].size(); ++r) {
                if (!running[h][r]) continue;
                // The neighbour wraps around, so host c's routine is offered to a. That call must
                // change nothing; the owner's call that follows must end the routine at once.
                hosts[(h + 1) % hosts.size()]->StopRoutine(started[h][r]);
                EXPECT_TRUE(started[h][r].IsRunning()) << "host " << h << " routine " << r;
                hosts[h]->StopRoutine(started[h][r]);
                EXPECT_FALSE(started[h][r].IsRunning()) << "host " << h << " routine " << r;
            }
        }
        // Stopped routines are reaped during a frame, so one more Step is needed before the
        // scheduler's count can be zero.
        f.world.Step(0.1f);
        EXPECT_EQ(f.world.scheduler().RoutineCount(), 0u);
    }
}

}  // namespace
