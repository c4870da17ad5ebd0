// The world's frame, clocks and application-state simulation.
#include "engine/world.h"

#include "engine/preferences.h"
#include "engine/task.h"

#include <cassert>
#include <cmath>

namespace engine {

namespace {
// The world whose frame runs on this thread; the only thread-wide state of the engine.
thread_local World* currentWorld = nullptr;
}  // namespace

// Members initialise in declaration order, so options_ is ready for those that read it, and
// startedAt_ for lastRealtimeStep_, which makes the first StepRealtime measure from construction.
// The store, scenes and scheduler receive a world that is still being built.
World::World(WorldOptions options)
    : options_(std::move(options)),
      backendClock_(options_.backendClock),
      deviceSkewMillis_(options_.deviceSkewMillis),
      startedAt_(std::chrono::steady_clock::now()),
      lastRealtimeStep_(startedAt_),
      random_(options_.seed),
      objects_(*this),
      scenes_(*this, options_.sceneLoadFrames),
      scheduler_(*this) {
    // ownClock_ stays null when the caller supplies a clock; that clock is not owned and must
    // outlive its use here.
    if (backendClock_ == nullptr) {
        if (options_.manualTime) {
            ownClock_ = std::make_unique<ManualUtcClock>();
        } else {
            ownClock_ = std::make_unique<SystemUtcClock>();
        }
        backendClock_ = ownClock_.get();
    }
}

World::~World() {
    // Everything torn down here may still resolve World::Current().
    WorldScope scope(*this);
    // Objects go first, while the scheduler and registry still exist for their OnDestroy
    // callbacks.
    objects_.DestroyAll();
    scheduler_.Shutdown();
    {
        std::lock_guard lock(mainQueueMutex_);
        // Pending jobs are dropped without being run.
        mainQueue_.clear();
    }
    // Tasks still suspended (a request that never completed) would otherwise leak their frames.
    while (!taskFrames_.Alone()) {
        // The head is read afresh on each pass, so no position is held across destroy(), which
        // runs the destructors of the frame's locals. Unlinking first guarantees that the loop
        // advances.
        detail::TaskFrameLink* link = taskFrames_.Next();
        link->Unlink();
        std::coroutine_handle<>::from_address(link->frame).destroy();
    }
    registry_.Clear();
    // Destructors run by the two steps above may have posted again, so the queue is emptied a
    // second time.
    std::lock_guard lock(mainQueueMutex_);
    mainQueue_.clear();
}

World& World::Current() {
    assert(currentWorld && "no world is current: step a world or open a WorldScope");
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

// Negative and NaN scales become 0, which stops game time. The value waits in nextTimeScale_ so
// that one frame never sees two scales.
void World::SetTimeScale(float scale) { nextTimeScale_ = scale > 0.0f ? scale : 0.0f; }

void World::AdvanceTime(float deltaSeconds) {
    const float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    // The scale is taken over before deltaTime is derived from it: a step of 0.1 at scale 0.5 adds
    // 0.1 to unscaled time and 0.05 to game time.
    time_.timeScale = nextTimeScale_;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTimeAsDouble += dt;
    time_.timeAsDouble += time_.deltaTime;
    ++time_.frameCount;
    if (options_.manualTime) {
        time_.realtimeSinceStartup += dt;
        // IsManual() is what makes the downcast below valid.
        if (options_.advanceBackendClock && backendClock_->IsManual()) {
            // The manual clock is shared, never const: only the harness decides who advances it.
            const_cast<ManualUtcClock*>(static_cast<const ManualUtcClock*>(backendClock_))->AdvanceSeconds(dt);
        }
    } else {
        time_.realtimeSinceStartup =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    }
}

void World::PostToMainThread(std::function<void()> job) {
    std::lock_guard lock(mainQueueMutex_);
    // A MainJob fills one of its two fields; the drain tells them apart by whether `completed` is
    // null.
    mainQueue_.push_back(MainJob{std::move(job), nullptr});
}

void World::PostCompletion(std::shared_ptr<detail::TaskStateBase> state) {
    std::lock_guard lock(mainQueueMutex_);
    mainQueue_.push_back(MainJob{nullptr, std::move(state)});
}

void World::DrainMainThreadQueue() {
    {
        std::lock_guard lock(mainQueueMutex_);
        // Only the swap happens under the lock. Jobs run after it is released, because one that
        // posts again would otherwise lock the same non-recursive mutex on the same thread.
        draining_.swap(mainQueue_);
    }
    for (MainJob& job : draining_) {
        // The try sits inside the loop, so one throwing job does not keep the rest from running.
        try {
            if (job.completed != nullptr) {
                job.completed->RunContinuations(job.completed);
            } else {
                job.job();
            }
        } catch (const std::exception& e) {
            log_.Write(LogLevel::Error, fmt::format("a main-thread job failed: {}", e.what()));
        } catch (...) {
            log_.Write(LogLevel::Error, "a main-thread job failed: unknown exception");
        }
    }
    // Must be empty before the next swap, or finished jobs would return to the queue. clear()
    // keeps the capacity for reuse.
    draining_.clear();
}

void World::Step(float deltaSeconds) {
    // Frames do not nest: a callback run by this frame must not call Step.
    assert(!inFrame_ && "Step inside a frame");
    WorldScope scope(*this);
    inFrame_ = true;
    AdvanceTime(deltaSeconds);
    servicePumps_.Raise();
    DrainMainThreadQueue();
    objects_.RunStarts();
    objects_.RunUpdates();
    scheduler_.RunDue();
    animationPasses_.Raise();
    objects_.RunLateUpdates();
    scheduler_.RunEndOfFrame();
    objects_.FlushDestroys();
    scenes_.Advance();
    // Activating a scene can queue further destroys, which are flushed here instead of lingering
    // into the next frame.
    objects_.FlushDestroys();
    scheduler_.Reap();
    objects_.Compact();
    inFrame_ = false;
}

void World::RunFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

// Rounds up to whole frames: 1 second in steps of 0.3 runs 4 frames, or 1.2 seconds. Non-positive
// arguments run none.
std::int64_t World::RunFor(double seconds, float deltaSeconds) {
    if (deltaSeconds <= 0.0f || seconds <= 0.0) return 0;
    // A step that is a hair short of a decimal (0.7f) must not cost an extra frame.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / static_cast<double>(deltaSeconds) - 1e-6));
    for (std::int64_t i = 0; i < frames; ++i) Step(deltaSeconds);
    return frames;
}

void World::StepRealtime(float maxDeltaSeconds) {
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - lastRealtimeStep_).count();
    // Set to now even when the step below is capped, so the excess is dropped: after a 2 second
    // stall with a 0.1 cap, the other 1.9 seconds are not caught up.
    lastRealtimeStep_ = now;
    Step(elapsed < maxDeltaSeconds ? elapsed : maxDeltaSeconds);
}

void World::SimulatePause(bool paused) {
    WorldScope scope(*this);
    // Set before the broadcast, so handlers that ask isPaused() get the new state.
    paused_ = paused;
    objects_.BroadcastPause(paused);
    if (paused) SavePreferences();
}

void World::SimulateFocus(bool focused) {
    WorldScope scope(*this);
    focused_ = focused;
    objects_.BroadcastFocus(focused);
    if (!focused) SavePreferences();
}

void World::SavePreferences() {
    // Only a store the program installed is written: tests' memory-backed ones keep nothing.
    Preferences* preferences = registry_.Find<Preferences>();
    if (preferences != nullptr && preferences->HasUnsavedChanges()) preferences->Save();
}

void World::SimulateQuit() {
    WorldScope scope(*this);
    if (quitting_) return;
    // Set before the callbacks run, so a quit requested from one of them returns at once.
    quitting_ = true;
    objects_.BroadcastQuit();
    objects_.DestroyAll();
    scheduler_.Reap();
    objects_.Compact();
    SavePreferences();  // after every OnDestroy, so what they stored is kept too
}

// The previous world is saved before the body replaces it, so nested scopes unwind in reverse
// order.
WorldScope::WorldScope(World& world) : previous(currentWorld) { currentWorld = &world; }

WorldScope::~WorldScope() { currentWorld = previous; }

}  // namespace engine
